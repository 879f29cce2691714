// The console driver behind DOS console output, compatible with ANSI.SYS:
// it shows bytes on a video page and acts on the ANSI sequences among them.
//
// Understood: ESC "[" ... "m" with 0 (normal), 1 (bright), 5 (blink),
// 7 (reverse: foreground and background colours swap, so normal text turns
// black on light grey), 8 (concealed: the foreground takes the background
// colour), 30-37 and 40-47; cursor up, down, forward and back (A, B, C, D), stopping
// at the screen's edges; cursor position (H, f); save and restore (s, u);
// 2J, which clears the screen and homes the cursor; K, which clears to the
// end of the line. Cleared cells and rows scrolled in take the current
// attribute. CR, LF and backspace move the cursor, BEL shows nothing, every
// other byte is written in the current attribute; the cursor wraps at the
// right edge and the whole screen scrolls at the bottom.
//
// A sequence with an unknown final byte is taken in and shows nothing. An
// ESC not followed by "[" is dropped and the next byte is shown as usual, and
// a control byte inside a sequence ends it and is then shown as usual.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc.h"
#include "platform/video_page.h"

namespace corvenda {

class AnsiDriver {
 public:
  explicit AnsiDriver(VideoPage& page) : page_(page) {}

  void Put(std::uint8_t byte);

  // The attribute that the next written character gets.
  std::uint8_t attribute() const;

 private:
  enum class State : std::uint8_t { kText, kEscape, kSequence, kQuoted };

  void Show(std::uint8_t byte);
  void Collect(std::uint8_t byte);
  void Execute(std::uint8_t final_byte);
  void SelectRendition(int code);
  void MoveCursor(int row, int column);
  int Parameter(int index, int fallback) const;
  void EraseLine();

  VideoPage& page_;
  State state_ = State::kText;
  std::uint8_t quote_ = 0;

  static constexpr int kMaxParameters = 16;
  std::array<int, kMaxParameters> parameters_{};
  int parameter_count_ = 0;
  bool private_sequence_ = false;  // begun with "=" or "?"

  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool bright_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  bool concealed_ = false;

  CursorPosition saved_cursor_;
};

}  // namespace corvenda
