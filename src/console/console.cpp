/*
 * Takes over the cursor and the break setting for the program's run, shows text, and puts them
 * back at the end. The constructor fills the members that the destructor restores from.
 * PlaceCursor and KeepCursor change the recorded position in between, so the cursor ends where the
 * last of them left it.
 */
#include "console/console.h"

#include <cstddef>

namespace corvenda {

Console::Console(PcServices& pc) : pc_(pc), video_(pc.ReadVideoState()) {
  const CursorPosition cursor = pc_.ReadCursorPosition();
  // The services count rows and columns from 0, the recorded position from 1.
  recorded_row_ = static_cast<std::int16_t>(cursor.row + 1);
  recorded_column_ = static_cast<std::int16_t>(cursor.column + 1);
  start_shape_ = pc_.ReadCursorShape();
  visible_ = start_shape_.visible;
  first_scan_line_ = start_shape_.first;
  last_scan_line_ = start_shape_.last;
  start_break_checking_ = pc_.BreakChecking();
  pc_.SetBreakChecking(false);
}

Console::~Console() {
  pc_.SetCursorPosition(CursorPosition{static_cast<std::uint8_t>(recorded_row_ - 1),
                                       static_cast<std::uint8_t>(recorded_column_ - 1)});
  pc_.SetCursorShape(start_shape_);
  pc_.SetBreakChecking(start_break_checking_);
  pc_.FlushConsoleOutput();
}

void Console::ShowText(const Text& text) {
  // WriteString must come first, as it fills the two members that PlaceCursor then records.
  WriteString(text, column, row);
  PlaceCursor(row, column, std::nullopt, std::nullopt, std::nullopt);
  pc_.FlushConsoleOutput();
}

void Console::WriteDirect(std::string_view bytes) {
  for (const char byte : bytes) pc_.ConsoleOutput(static_cast<std::uint8_t>(byte));
  pc_.FlushConsoleOutput();
}

void Console::KeepCursor() {
  const CursorPosition cursor = pc_.ReadCursorPosition();
  recorded_row_ = static_cast<std::int16_t>(cursor.row + 1);
  recorded_column_ = static_cast<std::int16_t>(cursor.column + 1);
}

}  // namespace corvenda
