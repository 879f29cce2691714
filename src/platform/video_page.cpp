/*
 * Holds a text screen's cells row by row in one vector and carries out the cursor steps that can
 * scroll it. Read and Write turn a position into an index only after OnScreen accepts it, and
 * ScrollUp moves its cells through them. StepRight calls NewLine when it wraps, and NewLine calls
 * ScrollUp on the last row, with the same fill all the way down.
 */
#include "platform/video_page.h"

#include <algorithm>
#include <cstddef>

namespace corvenda {

VideoPage::VideoPage(VideoState state) : state_(state) {
  Reset(state);
}

bool VideoPage::OnScreen(int row, int column) const {
  return row >= 0 && row < rows() && column >= 0 && column < columns();
}

Cell VideoPage::Read(int row, int column) const {
  if (!OnScreen(row, column)) return Cell{};
  return cells_[static_cast<std::size_t>(row * columns() + column)];
}

void VideoPage::Write(int row, int column, Cell cell) {
  if (!OnScreen(row, column)) return;
  cells_[static_cast<std::size_t>(row * columns() + column)] = cell;
}

void VideoPage::ScrollUp(int count, std::uint8_t fill, ScreenRect rect) {
  const int top = rect.top;
  const int left = rect.left;
  const int bottom = std::min<int>(rect.bottom, rows() - 1);
  const int right = std::min<int>(rect.right, columns() - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (count == 0 || count > height) count = height;
  // Rows are filled from the top because each one's source lies below it; the other way round, the
  // bottom row's blanks would be copied upwards.
  for (int row = top; row <= bottom; ++row) {
    const int from = row + count;
    for (int column = left; column <= right; ++column) {
      Write(row, column, from <= bottom ? Read(from, column) : Cell{' ', fill});
    }
  }
}

void VideoPage::Reset(VideoState state) {
  state_ = state;
  cells_.assign(static_cast<std::size_t>(columns() * rows()), Cell{});
  cursor = CursorPosition{};
  shape = CursorShape{};
}

// The column is left alone; StepRight sets it to 0 itself before calling.
void VideoPage::NewLine(std::uint8_t fill) {
  const int row = cursor.row + 1;
  if (row < rows()) {
    cursor.row = static_cast<std::uint8_t>(row);
    return;
  }
  ScrollUp(1, fill,
           ScreenRect{0, 0, static_cast<std::uint8_t>(rows() - 1),
                      static_cast<std::uint8_t>(columns() - 1)});
  cursor.row = static_cast<std::uint8_t>(rows() - 1);
}

void VideoPage::StepRight(std::uint8_t fill) {
  const int column = cursor.column + 1;
  if (column < columns()) {
    cursor.column = static_cast<std::uint8_t>(column);
    return;
  }
  cursor.column = 0;
  NewLine(fill);
}

}  // namespace corvenda
