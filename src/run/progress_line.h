// The line in progress of a run on a terminal (its heading, the dots of
// its areas, a mark for each area done, its end), and the lines the run
// has to say while it goes on. Those go on rows of their own below the
// line in progress, in the order they come, and the cursor goes back to
// where the line in progress stands, so that nothing is written over.
// When the lines said scroll the line in progress off the screen, it is
// shown again below them and goes on there. Its end takes the cursor below
// the last line said, where the shell's prompt follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "console/console.h"

namespace corvenda {

class ProgressLine {
 public:
  explicit ProgressLine(Console& console) : console_(console) {}

  // Text of the line in progress, from its heading on.
  void Show(const Text& text);
  // A line said, in `colour` (an SGR sequence), broken into the screen's
  // rows (run/screen_rows.h).
  void Say(std::string_view colour, std::string_view line);
  // The end of the line in progress (a line end, maybe after words), then
  // the cursor below the lines said.
  void End(const Text& end);
  // The cursor on the last row in use, for what is drawn after it.
  void Leave();

 private:
  // The screen scrolled a row up.
  void Scrolled();
  // Takes the cursor to the start of the row for the next line said.
  void ToNextRow();
  void WriteRow(const Text& row);
  // Back where the line in progress stands, or the line shown again.
  void BackToLine();

  Console& console_;
  // All the line in progress was shown as, to show it again.
  std::string shown_;
  // Where its cursor stands, 1-based, and the lowest row it reached.
  std::int16_t row_ = 0;
  std::int16_t column_ = 0;
  std::int16_t lowest_row_ = 0;
  // The row the next line said starts on; past the last row when the
  // screen must scroll for it. 0 while nothing was said.
  int next_row_ = 0;
};

}  // namespace corvenda
