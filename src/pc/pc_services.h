// The PC services the console layer is written against: the video BIOS text
// services on display page 0 and the few DOS console services the program
// uses. On a real PC each call is one BIOS or DOS function; elsewhere an
// implementation gives each the same effect (see pc_screen.h for the
// in-memory one).
//
// Positions here are 0-based, as the BIOS counts them: row 0 is the top row,
// column 0 the leftmost column.
#pragma once

#include <cstdint>
#include <optional>

#include "base/failure.h"

namespace corvenda {

struct CursorPosition {
  std::uint8_t row = 0;
  std::uint8_t column = 0;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// The scan lines of the character cell that the cursor covers, from first to
// last (0 to 31), or a cursor that is not shown at all.
struct CursorShape {
  std::uint8_t first = 6;
  std::uint8_t last = 7;
  bool visible = true;
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

// The one shape of a hidden cursor, so that two hidden cursors compare equal
// whatever scan lines they once had.
inline constexpr CursorShape kHiddenCursor{0, 0, false};

// One character cell: the character in code page 437 and its attribute
// (foreground in bits 0-2, intensity bit 3, background in bits 4-6, blink
// bit 7).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr std::uint8_t kLightGreyOnBlack = 0x07;

// A rectangle of the screen, corners included, in the order the BIOS scroll
// service takes them.
struct ScreenRect {
  std::uint8_t top = 0;
  std::uint8_t left = 0;
  std::uint8_t bottom = 0;
  std::uint8_t right = 0;
};

struct VideoState {
  std::uint8_t mode = 3;  // the BIOS video mode number
  std::uint8_t columns = 80;
  std::uint8_t rows = 25;
  friend bool operator==(const VideoState&, const VideoState&) = default;
};

// Mode 3 as the BIOS sets it: 80 x 25 colour text.
inline constexpr VideoState kStandardTextMode{3, 80, 25};

class PcServices {
 public:
  virtual ~PcServices() = default;

  // Video BIOS, display page 0.
  virtual VideoState ReadVideoState() = 0;
  // Sets the standard text mode, which clears the screen and homes the cursor.
  virtual void SetStandardTextMode() = 0;
  virtual CursorPosition ReadCursorPosition() = 0;
  virtual void SetCursorPosition(CursorPosition position) = 0;
  virtual CursorShape ReadCursorShape() = 0;
  virtual void SetCursorShape(CursorShape shape) = 0;
  // The cell under the cursor. Writing one leaves the cursor where it is.
  virtual Cell ReadCell() = 0;
  virtual void WriteCell(Cell cell) = 0;
  // Teletype output: writes the character at the cursor and moves the cursor
  // on, as the BIOS does in text modes: only the character changes, the cell
  // keeps its attribute; BEL, backspace, CR and LF act instead of showing.
  virtual void Teletype(std::uint8_t character) = 0;
  // Moves the rectangle's content up by `rows`, filling the freed rows with
  // blanks in `fill`; 0 rows clears the whole rectangle.
  virtual void ScrollUp(std::uint8_t rows, std::uint8_t fill, ScreenRect rect) = 0;

  // DOS direct console output (function 06h): the byte goes through the
  // console driver, which interprets ANSI sequences. The byte 0xFF asks DOS
  // for a key instead and shows nothing.
  virtual void ConsoleOutput(std::uint8_t byte) = 0;
  // Makes sure every byte given to ConsoleOutput has left the program.
  virtual void FlushConsoleOutput() = 0;
  // Sends every byte still held, and tells why the console's bytes could
  // not all be written, once a write failed.
  virtual std::optional<FailureKind> FinishConsoleOutput() = 0;

  // DOS break checking (function 33h): whether the break keys interrupt the run.
  virtual bool BreakChecking() = 0;
  virtual void SetBreakChecking(bool on) = 0;
};

}  // namespace corvenda
