// The window writer and the screen conventions of the program: every text the
// program shows goes through ShowText, which writes it byte by byte through
// the console and then places the cursor where the text ended.
//
// Arguments are taken by reference and results given through out-parameters;
// no operation returns a value of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "base/text.h"

namespace corvenda {

class PcServices;  // the stand-in video BIOS and DOS console (platform/pc.h)

class Console {
 public:
  // Prepares the console side without visible output: reads the video mode,
  // the screen size and the cursor, saves the cursor shape and switches the
  // break keys off.
  explicit Console(PcServices& pc);
  // Puts back the cursor (at the recorded position, with the shape found at
  // start) and the break setting; sends whatever output is still buffered.
  ~Console();

  // The window writer.
  void SetWindow(const std::int16_t& left, const std::int16_t& top, const std::int16_t& right,
                 const std::int16_t& bottom);
  void WriteString(const Text& text, std::int16_t& column, std::int16_t& row);
  void WriteFirstChar(const Text& text, std::int16_t& column, std::int16_t& row);
  void DeleteChar();
  void InsertChar();

  // Fails with kIllegalFunctionCall on a value out of range; nothing is
  // changed then. The first call prepares the screen.
  void PlaceCursor(const std::optional<std::int16_t>& row, const std::optional<std::int16_t>& column,
                   const std::optional<std::int16_t>& visible,
                   const std::optional<std::int16_t>& first_scan_line,
                   const std::optional<std::int16_t>& last_scan_line);

  // WriteString with the program's position variables, then PlaceCursor there.
  void ShowText(const Text& text);

  // Hands the bytes straight to the DOS console output, bypassing the window.
  void WriteDirect(const Text& text);

  // The program's position variables, filled by every WriteString.
  std::int16_t column = 1;
  std::int16_t row = 1;

 private:
  PcServices& pc_;
  // ...window bytes and cursor state as the implementation needs
};

}  // namespace corvenda
