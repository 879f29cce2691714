// For tests: listing lines written by column, as the layouts are told.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

}  // namespace corvenda
