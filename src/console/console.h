// The window writer and the screen conventions of the program: every text the
// program shows goes through ShowText, which writes it byte by byte through
// the console and then places the cursor where the text ended.
//
// Arguments are taken by reference and results given through out-parameters;
// no operation returns a value of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/text.h"
#include "pc/pc_services.h"

namespace corvenda {

class Console {
 public:
  // Prepares the console side without visible output: reads the video mode,
  // the screen size and the cursor, saves the cursor shape and switches the
  // break keys off.
  explicit Console(PcServices& pc);
  // Puts back the cursor (at the recorded position, with the shape found at
  // start) and the break setting; sends whatever output is still buffered.
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The window writer. Positions are 1-based.
  //
  // SetWindow keeps the low 8 bits of each value minus 1, so 0 stands for
  // 255. Nothing is checked: an inverted window or one reaching past the
  // screen is used as it is, and the screen ignores what falls off it.
  void SetWindow(const std::int16_t& left, const std::int16_t& top, const std::int16_t& right,
                 const std::int16_t& bottom);
  void WriteString(const Text& text, std::int16_t& column, std::int16_t& row);
  // An empty text writes nothing and reports the cursor where it is.
  void WriteFirstChar(const Text& text, std::int16_t& column, std::int16_t& row);
  // Both work on the cursor's row from the cursor to the window's right edge,
  // as far as the screen reaches. Where the right edge is the screen's last
  // column, no cell follows it in the row, and DeleteChar just blanks it.
  void DeleteChar();
  void InsertChar();

  // Fails with kIllegalFunctionCall on a value out of range; nothing is
  // changed then. The first call prepares the screen.
  void PlaceCursor(const std::optional<std::int16_t>& row,
                   const std::optional<std::int16_t>& column,
                   const std::optional<std::int16_t>& visible,
                   const std::optional<std::int16_t>& first_scan_line,
                   const std::optional<std::int16_t>& last_scan_line);

  // WriteString with the program's position variables, then PlaceCursor
  // there; the output then leaves the program.
  void ShowText(const Text& text);

  // Hands the bytes straight to the DOS console output, bypassing the window,
  // and sends them on at once. Takes no memory of its own.
  void WriteDirect(std::string_view bytes);
  // The cursor stays where the console output left it when the console is
  // done, instead of going back to where PlaceCursor last put it.
  void KeepCursor();

  // The program's position variables, filled by every WriteString.
  std::int16_t column = 1;
  std::int16_t row = 1;

 private:
  void WriteChar(std::uint8_t byte);
  void Tab();
  void Backspace();
  void FormFeed();
  void ToConsole(std::uint8_t byte);
  void ReportCursor(std::int16_t& column, std::int16_t& row);
  void PrepareScreen();
  void SetShape();

  std::uint8_t left() const { return window_[0]; }
  std::uint8_t top() const { return window_[1]; }
  std::uint8_t right() const { return window_[2]; }
  std::uint8_t bottom() const { return window_[3]; }
  ScreenRect WindowRect() const { return ScreenRect{top(), left(), bottom(), right()}; }

  PcServices& pc_;
  // Left column, top row, right column, bottom row; 0-based.
  std::array<std::uint8_t, 4> window_ = {0, 0, 79, 23};

  VideoState video_;
  // The cursor position that PlaceCursor last set (1-based), and the shape
  // it keeps.
  std::int16_t recorded_row_ = 1;
  std::int16_t recorded_column_ = 1;
  bool visible_ = true;
  std::uint8_t first_scan_line_ = 0;
  std::uint8_t last_scan_line_ = 0;
  std::optional<CursorShape> shape_set_;
  bool screen_prepared_ = false;

  CursorShape start_shape_;
  bool start_break_checking_ = true;
};

}  // namespace corvenda
