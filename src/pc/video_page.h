// The memory of display page 0 in a text mode: one cell per screen position,
// the cursor and its shape.
//
// Coordinates are 0-based. Positions off the screen are tolerated the way
// the hardware tolerates a cursor placed there: writing there changes
// nothing and reading there gives a light grey blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/pc_services.h"
#include "pc/screen_observer.h"

namespace corvenda {

class VideoPage {
 public:
  explicit VideoPage(VideoState state);

  const VideoState& state() const { return state_; }
  int columns() const { return state_.columns; }
  int rows() const { return state_.rows; }
  bool OnScreen(int row, int column) const;
  ScreenRect WholeScreen() const;

  Cell Read(int row, int column) const;
  void Write(int row, int column, Cell cell);

  // Clips the rectangle to the screen; an empty one changes nothing. Zero
  // rows, or at least as many as the rectangle has, clears it.
  void ScrollUp(int count, std::uint8_t fill, ScreenRect rect);

  // From now on every cell change is reported to `observer` (none: nullptr).
  void set_observer(ScreenObserver* observer) { observer_ = observer; }

  // Enters a new mode: every cell blank light grey, cursor home, the BIOS's
  // default cursor shape.
  void Reset(VideoState state);

  // Cursor movement shared by the BIOS teletype and the console driver: a
  // new line scrolls the whole screen once the cursor passes the last row,
  // and stepping past the last column wraps to the next line.
  void NewLine(std::uint8_t fill);
  void StepRight(std::uint8_t fill);

  CursorPosition cursor;
  CursorShape shape;

 private:
  std::size_t Index(int row, int column) const;

  VideoState state_;
  std::vector<Cell> cells_;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace corvenda
