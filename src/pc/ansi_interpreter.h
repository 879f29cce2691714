// The ANSI.SYS console driver's handling of the bytes it is given: text is
// shown at the cursor, CR, LF and backspace move the cursor, and the ANSI
// sequences among the bytes act on the screen. It works on any screen that
// offers the few cell operations of AnsiScreen: the PC's page in memory
// (PageDriver) and a Windows console that shows text but no sequences.
//
// Understood: ESC "[" ... "m" with 0 (normal), 1 (bright), 5 (blink),
// 7 (reverse: foreground and background colours swap, so normal text turns
// black on light grey), 8 (concealed: the foreground takes the background
// colour), 30-37 and 40-47; cursor up, down, forward and back (A, B, C, D),
// stopping at the screen's edges; cursor position (H, f); save and restore
// (s, u); 2J, which clears the screen and homes the cursor; K, which clears
// to the end of the line. Cleared cells and rows scrolled in take the
// current attribute. A line feed keeps the column; BEL shows nothing.
//
// Every place the cursor is sent to lies on the screen, a restored one too:
// a cursor saved while it stood off the screen (a console window scrolled
// away from it) comes back at the nearest place on it.
//
// A sequence with an unknown final byte is taken in and shows nothing. An
// ESC not followed by "[" is dropped and the next byte is shown as usual, and
// a control byte inside a sequence ends it and is then shown as usual.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/ansi_parser.h"
#include "pc/screen_geometry.h"

namespace corvenda {

// The cell operations that the interpreter drives.
class AnsiScreen {
 public:
  virtual ~AnsiScreen() = default;
  virtual ScreenSize Size() = 0;
  virtual ScreenPoint Cursor() = 0;
  // Only ever given a place on the screen.
  virtual void SetCursor(ScreenPoint place) = 0;
  // The attribute that written text, scrolled-in rows and cleared cells
  // take from now on.
  virtual void SetAttribute(std::uint8_t attribute) = 0;
  // Shows the characters from the cursor on, moving it right, wrapping at
  // the right edge and scrolling the whole screen at the bottom. They hold
  // no CR, LF, backspace or BEL.
  virtual void Write(std::string_view characters) = 0;
  // The cursor to the next row, in the same column; on the last row the
  // whole screen scrolls up one row instead.
  virtual void LineFeed() = 0;
  // Every cell blank; the cursor stays.
  virtual void ClearScreen() = 0;
  // The cursor's cell and those to its right blank; the cursor stays.
  virtual void ClearToEndOfLine() = 0;
};

class AnsiInterpreter final : private AnsiParser::Handler {
 public:
  explicit AnsiInterpreter(AnsiScreen& screen) : screen_(screen) {}

  // Text reaches the screen in runs, each at the latest when the call ends;
  // a sequence may be split across calls.
  void Put(std::string_view bytes);

  // The attribute that the next written character gets.
  std::uint8_t attribute() const { return rendition_.attribute(); }

 private:
  void Show(std::uint8_t byte) override;
  void Execute(const AnsiSequence& sequence) override;
  void WritePending();
  void MoveCursor(int row, int column);

  AnsiScreen& screen_;
  AnsiParser parser_{*this};
  AnsiRendition rendition_;
  std::string pending_;  // text not yet handed to the screen
  ScreenPoint saved_cursor_;
};

}  // namespace corvenda
