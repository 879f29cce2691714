// Shows the PC screen on the user's terminal.
//
// The PC screen is a viewport on the terminal: as many of the terminal's
// rows as the screen has (at most 25), as wide as the screen (at most 80
// columns), placed over the row where the shell left the cursor, so that
// the program's text starts there. When the screen scrolls as a whole, the
// viewport first slides down the terminal, row by row, until it reaches the
// terminal's last row; from then on the terminal scrolls for real and the
// rows leaving its top go to its scrollback, as any program's output does.
//
// Everything shown comes from what the screen did (cells written, rows
// scrolled, the cursor and its shape), never from the bytes that the
// program sent to its console: the terminal only ever receives the
// sequences made here, so text taken from a file cannot act on it.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/console_sink.h"
#include "pc/pc_services.h"
#include "pc/screen_geometry.h"
#include "pc/screen_observer.h"
#include "pc/video_page.h"
#include "terminal/terminal_writer.h"

namespace corvenda {

// The console sink of a screen shown on a terminal: the screen's own changes
// are drawn as they happen, and each flush brings the terminal's cursor to
// the screen's and sends the output.
class TerminalRenderer final : public ConsoleSink, public ScreenObserver {
 public:
  // `cursor` is where the terminal's cursor is now.
  TerminalRenderer(ConsoleSink& out, ScreenSize terminal, ScreenPoint cursor, bool utf8);
  // Gives the terminal back its own colours and cursor.
  ~TerminalRenderer() override;
  TerminalRenderer(const TerminalRenderer&) = delete;
  TerminalRenderer& operator=(const TerminalRenderer&) = delete;

  // The text screen that this terminal shows, and where its cursor starts.
  VideoState screen() const { return screen_; }
  CursorPosition start_cursor() const { return start_cursor_; }

  // Shows this page from now on; it must have the size of screen() and last
  // until the final flush.
  void Attach(VideoPage& page);

  // The program's console bytes themselves are not shown.
  void Write(std::string_view) override {}
  void Flush() override;
  std::optional<FailureKind> WriteFailure() const override { return writer_.WriteFailure(); }

  void CellWritten(int row, int column, Cell cell) override;
  void Scrolled(ScreenRect rect, int rows, std::uint8_t fill) override;

 private:
  ScreenPoint OnTerminal(int row, int column) const { return {top_ + row, column}; }
  void ScrollWholeScreen(int rows, std::uint8_t fill);
  void Draw(ScreenRect rect);

  TerminalWriter writer_;
  VideoState screen_;
  CursorPosition start_cursor_;
  // The terminal row that shows the screen's first row.
  int top_ = 0;
  const VideoPage* page_ = nullptr;
};

}  // namespace corvenda
