// Columns of a listing's lines, as a screen shows them, and the blanks
// between their words. Columns count from 1, each byte one column, a tab
// on to the next multiple of 8.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvenda {

inline constexpr int kTabStop = 8;

// A space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether a line holds blanks alone, or nothing.
inline bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

// The first byte from `at` on that is no space.
inline std::size_t SkipSpaces(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

// The column a tab standing in `column` brings the next byte to.
constexpr int AfterTab(int column) { return ((column - 1) / kTabStop + 1) * kTabStop + 1; }

// The column a line's byte `at` stands in.
int ColumnOf(std::string_view line, std::size_t at);

// The last column a row reaches.
inline int LastColumn(std::string_view row) { return ColumnOf(row, row.size()) - 1; }

}  // namespace corvenda
