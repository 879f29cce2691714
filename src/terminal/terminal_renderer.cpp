#include "terminal/terminal_renderer.h"

#include <algorithm>

namespace corvenda {
namespace {

constexpr int kMaxColumns = 80;
constexpr int kMaxRows = 25;

std::uint8_t Low8(int value) {
  return static_cast<std::uint8_t>(value);
}

}  // namespace

TerminalRenderer::TerminalRenderer(ConsoleSink& out, ScreenSize terminal, ScreenPoint cursor,
                                   bool utf8)
    : writer_(out, ScreenSize{std::max(terminal.rows, 1), std::max(terminal.columns, 1)}, utf8) {
  const ScreenSize& size = writer_.size();
  const int rows = std::min(size.rows, kMaxRows);
  const int columns = std::min(size.columns, kMaxColumns);
  screen_ = VideoState{kStandardTextMode.mode, Low8(columns), Low8(rows)};
  const int cursor_row = std::clamp(cursor.row, 0, size.rows - 1);
  top_ = std::min(cursor_row, size.rows - rows);
  start_cursor_ =
      CursorPosition{Low8(cursor_row - top_), Low8(std::clamp(cursor.column, 0, columns - 1))};
}

TerminalRenderer::~TerminalRenderer() {
  writer_.Restore();
  writer_.Flush();
}

void TerminalRenderer::Attach(VideoPage& page) {
  page_ = &page;
  page.set_observer(this);
}

void TerminalRenderer::Flush() {
  if (page_) {
    const int row = std::min<int>(page_->cursor.row, screen_.rows - 1);
    const int column = std::min<int>(page_->cursor.column, screen_.columns - 1);
    writer_.MoveTo(OnTerminal(row, column));
    writer_.ShowCursor(page_->shape);
  }
  writer_.Flush();
}

void TerminalRenderer::CellWritten(int row, int column, Cell cell) {
  // Moving to where the cursor already is sends nothing, so a run of
  // characters goes out as the characters alone.
  writer_.MoveTo(OnTerminal(row, column));
  writer_.Put(cell);
}

void TerminalRenderer::Scrolled(ScreenRect rect, int rows, std::uint8_t fill) {
  const int height = rect.bottom - rect.top + 1;
  const bool full_width = rect.left == 0 && rect.right == screen_.columns - 1;
  // A clear, or a move that the terminal cannot make on part of its width:
  // the page already holds the result.
  if (rows >= height || !full_width) {
    Draw(rect);
    return;
  }
  if (rect.top == 0 && rect.bottom == screen_.rows - 1) {
    ScrollWholeScreen(rows, fill);
  } else {
    // Rows above the viewport move along with its first row, so that the
    // row that leaves is the terminal's first, not one from the middle of
    // what the shell left there.
    const int top = rect.top == 0 ? 0 : top_ + rect.top;
    writer_.ScrollUp(top, top_ + rect.bottom, rows, fill);
  }
  Draw(ScreenRect{Low8(rect.bottom - rows + 1), rect.left, rect.bottom, rect.right});
}

void TerminalRenderer::ScrollWholeScreen(int rows, std::uint8_t fill) {
  const int last_row = writer_.size().rows - 1;
  const int slide = std::min(rows, last_row - (top_ + screen_.rows - 1));
  top_ += slide;
  if (rows > slide) writer_.ScrollUp(0, last_row, rows - slide, fill);
}

void TerminalRenderer::Draw(ScreenRect rect) {
  if (!page_) return;
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int column = rect.left; column <= rect.right; ++column) {
      CellWritten(row, column, page_->Read(row, column));
    }
  }
}

}  // namespace corvenda
