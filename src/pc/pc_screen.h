// The PC services on a screen held in memory: page 0 of a text mode, with an
// ANSI.SYS-compatible console driver, so that the program keeps exact track
// of what a PC would show even where there is no PC. Every byte handed to
// the DOS console output also goes to a console sink.
//
// Only the standard text mode has a real meaning here; another mode number
// given at construction just says which mode the screen claims to be in.
#pragma once

#include <cstdint>

#include "pc/break_control.h"
#include "pc/console_sink.h"
#include "pc/page_driver.h"
#include "pc/pc_services.h"
#include "pc/video_page.h"

namespace corvenda {

class PcScreen : public PcServices {
 public:
  PcScreen(ConsoleSink& sink, BreakControl& breaks, VideoState state = kStandardTextMode);

  VideoState ReadVideoState() override { return page_.state(); }
  void SetStandardTextMode() override;
  CursorPosition ReadCursorPosition() override { return page_.cursor; }
  void SetCursorPosition(CursorPosition position) override { page_.cursor = position; }
  CursorShape ReadCursorShape() override { return page_.shape; }
  void SetCursorShape(CursorShape shape) override { page_.shape = shape; }
  Cell ReadCell() override;
  void WriteCell(Cell cell) override;
  void Teletype(std::uint8_t character) override;
  void ScrollUp(std::uint8_t rows, std::uint8_t fill, ScreenRect rect) override;

  void ConsoleOutput(std::uint8_t byte) override;
  void FlushConsoleOutput() override { sink_.Flush(); }
  std::optional<FailureKind> FinishConsoleOutput() override {
    sink_.Flush();
    return sink_.WriteFailure();
  }

  bool BreakChecking() override { return breaks_.Checking(); }
  void SetBreakChecking(bool on) override { breaks_.SetChecking(on); }

  VideoPage& page() { return page_; }
  const VideoPage& page() const { return page_; }

 private:
  ConsoleSink& sink_;
  BreakControl& breaks_;
  VideoPage page_;
  PageDriver driver_{page_};
};

}  // namespace corvenda
