/*
 * Turns a byte stream into AnsiScreen calls, handing text over in runs rather than byte by byte.
 * Put feeds the parser, which calls Show for text and control bytes and Execute for finished
 * sequences. Text gathers in pending_ and has to be written before the cursor is read or moved or
 * the attribute changes; otherwise it would land in the wrong place or colour.
 */
#include "pc/ansi_interpreter.h"

#include <algorithm>

namespace corvenda {

void AnsiInterpreter::Put(std::string_view bytes) {
  for (const char byte : bytes) parser_.Put(static_cast<std::uint8_t>(byte));
  WritePending();
}

void AnsiInterpreter::Show(std::uint8_t byte) {
  switch (byte) {
    case '\r': {
      WritePending();
      // Read only after the pending text is written, since that moves the cursor.
      const ScreenPoint cursor = screen_.Cursor();
      screen_.SetCursor(ScreenPoint{cursor.row, 0});
      return;
    }
    case '\n':
      WritePending();
      screen_.LineFeed();
      return;
    case '\b': {
      WritePending();
      const ScreenPoint cursor = screen_.Cursor();
      if (cursor.column > 0) screen_.SetCursor(ScreenPoint{cursor.row, cursor.column - 1});
      return;
    }
    case '\a':
      // Pending text is left alone, so a BEL does not split a run.
      return;
    default:
      pending_ += static_cast<char>(byte);
  }
}

void AnsiInterpreter::WritePending() {
  if (pending_.empty()) return;
  screen_.Write(pending_);
  pending_.clear();
}

void AnsiInterpreter::Execute(const AnsiSequence& sequence) {
  // With four dots pending, "ESC [4D" must start from column 4, not 0, to end up under the first
  // dot.
  WritePending();
  // The private sequences set display modes, which this driver does not have.
  if (sequence.private_sequence) return;
  const ScreenPoint cursor = screen_.Cursor();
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
        screen_.ClearScreen();
        // ClearScreen leaves the cursor in place, so homing is a separate step.
        screen_.SetCursor(ScreenPoint{});
      }
      return;
    case 'K':
      screen_.ClearToEndOfLine();
      return;
    case 'm':
      rendition_.Select(sequence);
      // Passed on at once, because the screen itself fills cleared cells and scrolled-in rows.
      screen_.SetAttribute(rendition_.attribute());
      return;
    default:
      return;
  }
}

void AnsiInterpreter::MoveCursor(int row, int column) {
  // The size is asked for on each move, so a restored cursor is fitted to the screen as it is now.
  const ScreenSize size = screen_.Size();
  // std::clamp needs an upper bound not below the lower one; the inner max keeps it at 0 for an
  // empty screen.
  screen_.SetCursor(ScreenPoint{std::clamp(row, 0, std::max(size.rows - 1, 0)),
                                std::clamp(column, 0, std::max(size.columns - 1, 0))});
}

}  // namespace corvenda
