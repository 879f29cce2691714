// Helpers for tests that look at a screen: a dump of rows that shows where a
// screen differs from what a test expects, and printing of cells.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "pc/pc_services.h"
#include "pc/video_page.h"

namespace corvenda {

inline std::string Hex2(unsigned value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value & 0xFFu);
  return digits;
}

// Rows first_row to last_row, 1-based, one line each: the row number, the
// characters without trailing blanks, and the attributes as runs, as in
// " 3|Hello|1E*5 07*75".
inline std::string Dump(const VideoPage& page, int first_row, int last_row) {
  std::string out;
  for (int row = first_row; row <= last_row; ++row) {
    std::string text;
    std::string attributes;
    int run = 0;
    for (int column = 0; column < page.columns(); ++column) {
      const Cell cell = page.Read(row - 1, column);
      if (cell.character >= 0x20 && cell.character < 0x7F) {
        text += static_cast<char>(cell.character);
      } else {
        text += "\\x" + Hex2(cell.character);
      }
      ++run;
      const bool run_ends = column + 1 == page.columns() ||
                            page.Read(row - 1, column + 1).attribute != cell.attribute;
      if (run_ends) {
        if (!attributes.empty()) attributes += ' ';
        attributes += Hex2(cell.attribute) + "*" + std::to_string(run);
        run = 0;
      }
    }
    text.erase(text.find_last_not_of(' ') + 1);
    out += (row < 10 ? " " : "") + std::to_string(row) + "|" + text + "|" + attributes + "\n";
  }
  return out;
}

inline void PrintTo(const Cell& cell, std::ostream* out) {
  *out << "'" << static_cast<char>(cell.character) << "' " << Hex2(cell.attribute);
}

inline void PrintTo(const CursorPosition& cursor, std::ostream* out) {
  *out << "row " << int{cursor.row} << " column " << int{cursor.column} << " (0-based)";
}

inline void PrintTo(const CursorShape& shape, std::ostream* out) {
  if (!shape.visible) *out << "hidden ";
  *out << "scan lines " << int{shape.first} << "-" << int{shape.last};
}

}  // namespace corvenda
