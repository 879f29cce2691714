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

#include <cstdint>

#include "pc/ansi_parser.h"
#include "pc/pc_services.h"
#include "pc/video_page.h"

namespace corvenda {

class AnsiDriver final : private AnsiParser::Handler {
 public:
  explicit AnsiDriver(VideoPage& page) : page_(page) {}

  void Put(std::uint8_t byte) { parser_.Put(byte); }

  // The attribute that the next written character gets.
  std::uint8_t attribute() const { return rendition_.attribute(); }

 private:
  void Show(std::uint8_t byte) override;
  void Execute(const AnsiSequence& sequence) override;
  void MoveCursor(int row, int column);
  void EraseLine();

  VideoPage& page_;
  AnsiParser parser_{*this};
  AnsiRendition rendition_;
  CursorPosition saved_cursor_;
};

}  // namespace corvenda
