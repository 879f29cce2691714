#include "run/progress_line.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "run/screen_rows.h"
#include "run/texts.h"

namespace corvenda {
namespace {

// The program's window: the whole 80 by 25 screen.
constexpr std::int16_t kLastRow = 25;

// The cursor, and the console's own idea of it, at row and column.
void PlaceAt(Console& console, int row, int column) {
  console.PlaceCursor(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), std::nullopt,
                      std::nullopt, std::nullopt);
  console.row = static_cast<std::int16_t>(row);
  console.column = static_cast<std::int16_t>(column);
}

// Shown in pieces: what a long run showed may be longer than one text.
void ShowInPieces(Console& console, std::string_view bytes) {
  constexpr std::size_t kPiece = 16 * 1024;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    console.ShowText(Text(bytes.substr(at, kPiece)));
  }
}

}  // namespace

void ProgressLine::Show(const Text& text) {
  shown_.append(text.Bytes());
  console_.ShowText(text);
  row_ = console_.row;
  column_ = console_.column;
  lowest_row_ = std::max(lowest_row_, row_);
}

void ProgressLine::Say(std::string_view colour, std::string_view line) {
  if (next_row_ == 0) next_row_ = lowest_row_ + 1;
  for (const std::string& row : ScreenRows(line, kScreenColumns)) {
    WriteRow(Text(std::string(colour) + row + "\x1b[0m"));
  }
  BackToLine();
}

void ProgressLine::ToNextRow() {
  if (next_row_ <= kLastRow) return;
  // The screen scrolls one row, the line in progress with it.
  PlaceAt(console_, kLastRow, 1);
  console_.ShowText(texts::kCrLf);
  Scrolled();
  next_row_ = kLastRow;
}

void ProgressLine::WriteRow(const Text& row) {
  ToNextRow();
  PlaceAt(console_, next_row_, 1);
  console_.ShowText(row);
  if (console_.column == 1) {
    // A row of the whole width took the cursor on to the next row, which
    // scrolled the screen where it was the last.
    if (console_.row == next_row_) Scrolled();
    next_row_ = console_.row;
  } else {
    ++next_row_;
  }
}

void ProgressLine::BackToLine() {
  if (row_ >= 1) {
    PlaceAt(console_, row_, column_);
    return;
  }
  // Scrolled off the top: shown again below the lines said.
  ToNextRow();
  PlaceAt(console_, next_row_, 1);
  next_row_ = 0;
  ShowInPieces(console_, shown_);
  row_ = console_.row;
  column_ = console_.column;
  lowest_row_ = row_;
}

void ProgressLine::Scrolled() {
  --row_;
  --lowest_row_;
}

void ProgressLine::End(const Text& end) {
  console_.ShowText(end);
  if (next_row_ == 0) return;
  Leave();
  console_.ShowText(texts::kCrLf);
}

void ProgressLine::Leave() {
  if (next_row_ == 0) return;
  PlaceAt(console_, std::min<int>(next_row_ - 1, kLastRow), 1);
}

}  // namespace corvenda
