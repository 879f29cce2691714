// The window writer: one byte at a time from the hardware cursor, kept
// inside the window. Inside, positions are 0-based 8-bit values, and every
// comparison with a window edge is unsigned.
#include <algorithm>

#include "console/console.h"

namespace corvenda {
namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kFormFeed = 12;
// DOS would read the keyboard instead of showing this byte.
constexpr std::uint8_t kKeyRequest = 0xFF;

// Wraps instead of failing: -1 becomes 255 and 256 becomes 0.
std::uint8_t Low8(int value) {
  return static_cast<std::uint8_t>(value);
}

}  // namespace

void Console::SetWindow(const std::int16_t& left_column, const std::int16_t& top_row,
                        const std::int16_t& right_column, const std::int16_t& bottom_row) {
  window_ = {Low8(left_column - 1), Low8(top_row - 1), Low8(right_column - 1),
             Low8(bottom_row - 1)};
}

void Console::WriteString(const Text& text, std::int16_t& column_out, std::int16_t& row_out) {
  // No position is kept between bytes; each one starts from wherever the hardware cursor was left.
  for (const char byte : text.Bytes()) WriteChar(static_cast<std::uint8_t>(byte));
  ReportCursor(column_out, row_out);
}

void Console::WriteFirstChar(const Text& text, std::int16_t& column_out, std::int16_t& row_out) {
  if (!text.Empty()) WriteChar(text.At(1));
  ReportCursor(column_out, row_out);
}

void Console::ReportCursor(std::int16_t& column_out, std::int16_t& row_out) {
  const CursorPosition cursor = pc_.ReadCursorPosition();
  column_out = static_cast<std::int16_t>(cursor.column + 1);
  row_out = static_cast<std::int16_t>(cursor.row + 1);
}

void Console::WriteChar(std::uint8_t byte) {
  switch (byte) {
    case kTab:
      Tab();
      return;
    case kBackspace:
      Backspace();
      return;
    case kKeyRequest:
      ToConsole(' ');
      return;
    case kFormFeed:
      FormFeed();
      return;
    default:
      ToConsole(byte);
  }
}

void Console::Tab() {
  CursorPosition cursor = pc_.ReadCursorPosition();
  // Tab stops count from the screen's first column, whatever the window.
  const int stop = (cursor.column & ~7) + 8;
  // The stop is compared as an int: from column 248 on it is 256, which would be 0 in 8 bits and
  // pass as inside the window. A cursor already right of the edge is brought back to it.
  cursor.column = stop > right() ? right() : Low8(stop);
  pc_.SetCursorPosition(cursor);
}

void Console::Backspace() {
  CursorPosition cursor = pc_.ReadCursorPosition();
  // Only the exact left edge leads to the row above; with a right edge of 40, a cursor in column
  // 50 just steps to 49. In the top left corner the cursor stays and the cell under it is blanked.
  if (cursor.column != left()) {
    cursor.column = Low8(cursor.column - 1);
  } else if (cursor.row != top()) {
    cursor.row = Low8(cursor.row - 1);
    cursor.column = right();
  }
  pc_.SetCursorPosition(cursor);
  // The teletype service changes only the character, so the cell keeps its
  // colours; it moves the cursor on, which is undone.
  pc_.Teletype(' ');
  pc_.SetCursorPosition(cursor);
}

void Console::FormFeed() {
  // Read before the scroll, which blanks this cell if it lies in the window. A scroll by 0 lines
  // clears the whole rectangle.
  const std::uint8_t colours = pc_.ReadCell().attribute;
  pc_.ScrollUp(0, colours, WindowRect());
  pc_.SetCursorPosition(CursorPosition{top(), left()});
}

// The console writes first and the cursor is corrected afterwards, so a byte sent from outside the
// window still lands there.
void Console::ToConsole(std::uint8_t byte) {
  pc_.ConsoleOutput(byte);
  CursorPosition cursor = pc_.ReadCursorPosition();
  if (cursor.column > right()) {
    cursor.column = left();
    cursor.row = Low8(cursor.row + 1);
  }
  // This also turns a carriage return, which goes to the screen's first column, into one to the
  // window's.
  if (cursor.column < left()) cursor.column = left();
  if (cursor.row > bottom()) {
    // The row goes up by one, not straight to the bottom edge, so a cursor far below climbs one
    // row and scrolls the window once per byte. The cursor is set before the read because the fill
    // colours come from the cell under it.
    cursor.row = Low8(cursor.row - 1);
    pc_.SetCursorPosition(cursor);
    const std::uint8_t colours = pc_.ReadCell().attribute;
    pc_.ScrollUp(1, colours, WindowRect());
  }
  pc_.SetCursorPosition(cursor);
}

void Console::DeleteChar() {
  const CursorPosition cursor = pc_.ReadCursorPosition();
  if (cursor.column > right()) return;
  const int edge = std::min<int>(right(), video_.columns - 1);
  // Going left to right copies each neighbour before it is overwritten. The last step also copies
  // the cell just past the edge.
  for (int column_at = cursor.column; column_at <= edge; ++column_at) {
    if (column_at + 1 >= video_.columns) break;
    pc_.SetCursorPosition(CursorPosition{cursor.row, Low8(column_at + 1)});
    const Cell next = pc_.ReadCell();
    pc_.SetCursorPosition(CursorPosition{cursor.row, Low8(column_at)});
    pc_.WriteCell(next);
  }
  if (cursor.column <= edge) {
    pc_.SetCursorPosition(CursorPosition{cursor.row, Low8(edge)});
    // Only the character is replaced. The colours are those just copied from past the edge, or the
    // cell's own in the screen's last column.
    pc_.WriteCell(Cell{' ', pc_.ReadCell().attribute});
  }
  pc_.SetCursorPosition(cursor);
}

void Console::InsertChar() {
  const CursorPosition cursor = pc_.ReadCursorPosition();
  if (cursor.column > right()) return;
  const int edge = std::min<int>(right(), video_.columns - 1);
  // Goes right to left so that no cell is overwritten before it is copied; the character at the
  // edge is lost.
  for (int column_at = edge; column_at > cursor.column; --column_at) {
    pc_.SetCursorPosition(CursorPosition{cursor.row, Low8(column_at - 1)});
    const Cell previous = pc_.ReadCell();
    pc_.SetCursorPosition(CursorPosition{cursor.row, Low8(column_at)});
    pc_.WriteCell(previous);
  }
  // The cursor must be back first, since the blank goes to the cell under it and takes that cell's
  // colours.
  pc_.SetCursorPosition(cursor);
  pc_.WriteCell(Cell{' ', pc_.ReadCell().attribute});
}

}  // namespace corvenda
