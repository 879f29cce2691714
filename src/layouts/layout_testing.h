// For tests: listing lines written by column, as the layouts are told, and
// fields shown by kind and place.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layouts/fields.h"

namespace corvenda {

// A line of pieces, each starting at its column (from 1).
inline std::string At(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

// The lines as a file holds them, each ended by `line_end`.
inline std::string Bytes(const std::vector<std::string>& lines, std::string_view line_end) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + std::string(line_end);
  return bytes;
}

// A failed expectation shows a field as its kind and place: every test that
// compares fields includes this header, so that all print them alike.
inline void PrintTo(const Field& field, std::ostream* out) {
  *out << (field.kind == FieldKind::kCounter ? "counter" : field.kind == FieldKind::kSize ? "size" : "date")
       << (field.place == FieldPlace::kColumn ? " at column " : " after the name by ")
       << field.column;
}

}  // namespace corvenda
