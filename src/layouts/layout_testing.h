// For tests: listing lines written by column, as the layouts are told.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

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

}  // namespace corvenda
