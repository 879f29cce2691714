// ANSI sequences acted on for a console that shows text but does not
// interpret the sequences itself (a Windows console without virtual-terminal
// processing), so that it shows what an ANSI.SYS console would: colours
// through its attribute, cursor moves through its cursor, and no ESC shown.
//
// The sequences understood and their effects are those of AnsiDriver; the
// screen they address is the console's visible window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/ansi_parser.h"

namespace corvenda {

// A 0-based position in the console's window, or a size in rows and columns.
struct ConsolePoint {
  int row = 0;
  int column = 0;
  friend bool operator==(const ConsolePoint&, const ConsolePoint&) = default;
};

// The few services of a console that keeps its cells itself.
class CellConsole {
 public:
  virtual ~CellConsole() = default;
  // Shows the bytes at the cursor in the current attribute, moving the
  // cursor on, wrapping at the right edge and scrolling at the bottom. CR
  // goes to the row's first column, LF to the first column of the next row,
  // backspace one column back, and BEL shows nothing.
  virtual void Write(std::string_view bytes) = 0;
  virtual void SetAttribute(std::uint8_t attribute) = 0;
  virtual ConsolePoint WindowSize() = 0;
  virtual ConsolePoint Cursor() = 0;
  virtual void SetCursor(ConsolePoint position) = 0;
  // Blanks `count` cells in `attribute`, from `from` on in reading order.
  virtual void Blank(ConsolePoint from, int count, std::uint8_t attribute) = 0;
};

class AnsiInterpreter final : private AnsiParser::Handler {
 public:
  explicit AnsiInterpreter(CellConsole& console) : console_(console) {}

  // A sequence may be split across calls.
  void Put(std::string_view bytes);

 private:
  void Show(std::uint8_t byte) override;
  void Execute(const AnsiSequence& sequence) override;
  void WritePending();
  void LineFeed();
  void MoveCursor(int row, int column);

  CellConsole& console_;
  AnsiParser parser_{*this};
  AnsiRendition rendition_;
  std::string pending_;  // text not yet handed to the console
  ConsolePoint saved_cursor_;
};

}  // namespace corvenda
