// The console driver behind DOS console output on the PC's screen in
// memory: the ANSI interpreter acting on a video page.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/ansi_interpreter.h"
#include "pc/video_page.h"

namespace corvenda {

class PageDriver final : private AnsiScreen {
 public:
  explicit PageDriver(VideoPage& page) : page_(page) {}

  void Put(std::uint8_t byte) {
    const char character = static_cast<char>(byte);
    interpreter_.Put(std::string_view(&character, 1));
  }

 private:
  ScreenSize Size() override { return {page_.rows(), page_.columns()}; }
  ScreenPoint Cursor() override { return {page_.cursor.row, page_.cursor.column}; }
  void SetCursor(ScreenPoint place) override;
  void SetAttribute(std::uint8_t attribute) override { attribute_ = attribute; }
  void Write(std::string_view characters) override;
  void LineFeed() override { page_.NewLine(attribute_); }
  // One scroll of the whole screen rather than a write of every cell, so
  // that an observer sees one change.
  void ClearScreen() override { page_.ScrollUp(0, attribute_, page_.WholeScreen()); }
  void ClearToEndOfLine() override;

  VideoPage& page_;
  std::uint8_t attribute_ = AnsiRendition().attribute();
  AnsiInterpreter interpreter_{*this};
};

}  // namespace corvenda
