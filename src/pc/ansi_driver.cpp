/*
 * Draws on a video page what the ANSI parser delivers: Show takes text and control bytes, Execute
 * takes finished sequences. Both work on the page's own cursor. The rendition supplies the
 * attribute of cells written, cleared or scrolled in, so an "m" sequence changes only what comes
 * after it.
 */
#include "pc/ansi_driver.h"

#include <algorithm>

namespace corvenda {

void AnsiDriver::Show(std::uint8_t byte) {
  switch (byte) {
    case '\r':
      page_.cursor.column = 0;
      return;
    case '\n':
      page_.NewLine(attribute());
      return;
    case '\a':
      return;
    case '\b':
      if (page_.cursor.column > 0) --page_.cursor.column;
      return;
    default:
      page_.Write(page_.cursor.row, page_.cursor.column, Cell{byte, attribute()});
      // Writing leaves the cursor where it is; this step moves it, and wraps or scrolls when the
      // row is full.
      page_.StepRight(attribute());
  }
}

void AnsiDriver::Execute(const AnsiSequence& sequence) {
  // The private sequences set display modes, which this screen does not have.
  if (sequence.private_sequence) return;
  const int row = page_.cursor.row;
  const int column = page_.cursor.column;
  switch (sequence.final_byte) {
    case 'A':
      MoveCursor(row - sequence.Parameter(0, 1), column);
      return;
    case 'B':
      MoveCursor(row + sequence.Parameter(0, 1), column);
      return;
    case 'C':
      MoveCursor(row, column + sequence.Parameter(0, 1));
      return;
    case 'D':
      MoveCursor(row, column - sequence.Parameter(0, 1));
      return;
    case 'H':
    case 'f':
      // Sequences count from 1 and the page from 0, so "10;20" becomes row 9, column 19.
      MoveCursor(sequence.Parameter(0, 1) - 1, sequence.Parameter(1, 1) - 1);
      return;
    case 's':
      saved_cursor_ = page_.cursor;
      return;
    case 'u':
      page_.cursor = saved_cursor_;
      return;
    case 'J':
      if (sequence.Parameter(0, 0) == 2) {
        // Scrolling by 0 rows blanks the whole rectangle, whose corners are inclusive.
        page_.ScrollUp(0, attribute(),
                       ScreenRect{0, 0, static_cast<std::uint8_t>(page_.rows() - 1),
                                  static_cast<std::uint8_t>(page_.columns() - 1)});
        page_.cursor = CursorPosition{};
      }
      return;
    case 'K':
      EraseLine();
      return;
    case 'm':
      rendition_.Select(sequence);
      return;
    default:
      return;
  }
}

void AnsiDriver::MoveCursor(int row, int column) {
  // Clamped as int before narrowing: 9 up from row 4 is -5, which as a byte would turn into 251.
  page_.cursor.row = static_cast<std::uint8_t>(std::clamp(row, 0, page_.rows() - 1));
  page_.cursor.column = static_cast<std::uint8_t>(std::clamp(column, 0, page_.columns() - 1));
}

void AnsiDriver::EraseLine() {
  for (int column = page_.cursor.column; column < page_.columns(); ++column) {
    // Written without stepping right, so the cursor stays and the last cell cannot cause a wrap or
    // a scroll.
    page_.Write(page_.cursor.row, column, Cell{' ', attribute()});
  }
}

}  // namespace corvenda
