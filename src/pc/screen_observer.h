// What a video page tells whoever shows it elsewhere: every change to its
// cells, as it happens. The cursor and its shape are not reported; they are
// read from the page whenever the output is flushed.
#pragma once

#include <cstdint>

#include "pc/pc_services.h"

namespace corvenda {

class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // One cell was written, even if it holds what it held before.
  virtual void CellWritten(int row, int column, Cell cell) = 0;
  // The rectangle (already clipped to the screen) moved up by `rows`; the
  // freed rows hold blanks in `fill`. `rows` equal to the rectangle's height
  // means it was cleared.
  virtual void Scrolled(ScreenRect rect, int rows, std::uint8_t fill) = 0;
};

}  // namespace corvenda
