/*
 * Keeps a text screen as one vector of cells, row after row, and moves the cursor over it.
 * StepRight hands over to NewLine at the right edge and NewLine to ScrollUp at the bottom, so a
 * single step can scroll the whole screen. An observer, once set, hears of stored cells singly and
 * of a scroll or a reset as one event; cursor moves reach it only through the scrolls they cause.
 */
#include "pc/video_page.h"

#include <algorithm>
#include <cstddef>

namespace corvenda {
namespace {

std::uint8_t Low8(int value) {
  return static_cast<std::uint8_t>(value);
}

}  // namespace

VideoPage::VideoPage(VideoState state) : state_(state) {
  Reset(state);
}

bool VideoPage::OnScreen(int row, int column) const {
  return row >= 0 && row < rows() && column >= 0 && column < columns();
}

ScreenRect VideoPage::WholeScreen() const {
  return ScreenRect{0, 0, Low8(rows() - 1), Low8(columns() - 1)};
}

std::size_t VideoPage::Index(int row, int column) const {
  return static_cast<std::size_t>(row * columns() + column);
}

Cell VideoPage::Read(int row, int column) const {
  if (!OnScreen(row, column)) return Cell{};
  return cells_[Index(row, column)];
}

void VideoPage::Write(int row, int column, Cell cell) {
  if (!OnScreen(row, column)) return;
  cells_[Index(row, column)] = cell;
  if (observer_) observer_->CellWritten(row, column, cell);
}

void VideoPage::ScrollUp(int count, std::uint8_t fill, ScreenRect rect) {
  const int top = rect.top;
  const int left = rect.left;
  const int bottom = std::min<int>(rect.bottom, rows() - 1);
  const int right = std::min<int>(rect.right, columns() - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (count == 0 || count > height) count = height;
  // Going down from the top reads each source row before it is overwritten. With rows 1 to 3 and a
  // count of 1, rows 1 and 2 take rows 2 and 3, and row 3 turns blank.
  for (int row = top; row <= bottom; ++row) {
    const int from = row + count;
    for (int column = left; column <= right; ++column) {
      cells_[Index(row, column)] = from <= bottom ? cells_[Index(from, column)] : Cell{' ', fill};
    }
  }
  // One event for the whole move, so that an observer can move what it shows
  // instead of redrawing it.
  if (observer_) {
    observer_->Scrolled(ScreenRect{Low8(top), Low8(left), Low8(bottom), Low8(right)}, count, fill);
  }
}

void VideoPage::Reset(VideoState state) {
  state_ = state;
  cells_.assign(static_cast<std::size_t>(columns() * rows()), Cell{});
  cursor = CursorPosition{};
  shape = CursorShape{};
  // A count equal to the full height tells the observer of a clear. The constructor's call reports
  // nothing, as no observer is set yet.
  if (observer_) observer_->Scrolled(WholeScreen(), rows(), kLightGreyOnBlack);
}

void VideoPage::NewLine(std::uint8_t fill) {
  const int row = cursor.row + 1;
  if (row < rows()) {
    cursor.row = static_cast<std::uint8_t>(row);
    return;
  }
  ScrollUp(1, fill, WholeScreen());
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
