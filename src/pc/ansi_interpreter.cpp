#include "pc/ansi_interpreter.h"

#include <algorithm>

namespace corvenda {

void AnsiInterpreter::Put(std::string_view bytes) {
  for (const char byte : bytes) parser_.Put(static_cast<std::uint8_t>(byte));
  WritePending();
}

void AnsiInterpreter::Show(std::uint8_t byte) {
  if (byte == '\n') {
    WritePending();
    LineFeed();
    return;
  }
  pending_ += static_cast<char>(byte);
}

void AnsiInterpreter::WritePending() {
  if (pending_.empty()) return;
  console_.Write(pending_);
  pending_.clear();
}

// A line feed of the console also returns the cursor to the first column,
// where the DOS console keeps the column.
void AnsiInterpreter::LineFeed() {
  const int column = console_.Cursor().column;
  console_.Write("\n");
  const ConsolePoint cursor = console_.Cursor();
  console_.SetCursor(ConsolePoint{cursor.row, column});
}

void AnsiInterpreter::Execute(const AnsiSequence& sequence) {
  WritePending();
  if (sequence.private_sequence) return;
  const ConsolePoint cursor = console_.Cursor();
  const ConsolePoint size = console_.WindowSize();
  switch (sequence.final_byte) {
    case 'A':
      MoveCursor(cursor.row - sequence.Parameter(0, 1), cursor.column);
      return;
    case 'B':
      MoveCursor(cursor.row + sequence.Parameter(0, 1), cursor.column);
      return;
    case 'C':
      MoveCursor(cursor.row, cursor.column + sequence.Parameter(0, 1));
      return;
    case 'D':
      MoveCursor(cursor.row, cursor.column - sequence.Parameter(0, 1));
      return;
    case 'H':
    case 'f':
      MoveCursor(sequence.Parameter(0, 1) - 1, sequence.Parameter(1, 1) - 1);
      return;
    case 's':
      saved_cursor_ = cursor;
      return;
    case 'u':
      MoveCursor(saved_cursor_.row, saved_cursor_.column);
      return;
    case 'J':
      if (sequence.Parameter(0, 0) == 2) {
        console_.Blank(ConsolePoint{}, size.row * size.column, rendition_.attribute());
        console_.SetCursor(ConsolePoint{});
      }
      return;
    case 'K':
      console_.Blank(cursor, size.column - cursor.column, rendition_.attribute());
      return;
    case 'm':
      rendition_.Select(sequence);
      console_.SetAttribute(rendition_.attribute());
      return;
    default:
      return;
  }
}

void AnsiInterpreter::MoveCursor(int row, int column) {
  const ConsolePoint size = console_.WindowSize();
  console_.SetCursor(ConsolePoint{std::clamp(row, 0, std::max(size.row - 1, 0)),
                                  std::clamp(column, 0, std::max(size.column - 1, 0))});
}

}  // namespace corvenda
