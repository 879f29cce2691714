#include <algorithm>

#include "base/failure.h"
#include "console/console.h"

namespace corvenda {
namespace {

constexpr std::int16_t kLastScanLine = 31;

bool OutOfRange(const std::optional<std::int16_t>& value, int low, int high) {
  return value && (*value < low || *value > high);
}

// The text modes a program can show its text in as it finds them; any other
// mode is replaced by the standard one.
bool IsUsableTextMode(const VideoState& video) {
  const bool text_mode = video.mode <= 3 || video.mode == 7;
  const bool width = video.columns == 40 || video.columns == 80;
  const bool height = video.rows == 25 || video.rows == 43 || video.rows == 50;
  return text_mode && width && height;
}

}  // namespace

void Console::PlaceCursor(const std::optional<std::int16_t>& row_in,
                          const std::optional<std::int16_t>& column_in,
                          const std::optional<std::int16_t>& visible,
                          const std::optional<std::int16_t>& first_scan_line,
                          const std::optional<std::int16_t>& last_scan_line) {
  if (OutOfRange(visible, 0, 1) || OutOfRange(first_scan_line, 0, kLastScanLine) ||
      OutOfRange(last_scan_line, 0, kLastScanLine) || (last_scan_line && !first_scan_line) ||
      OutOfRange(row_in, 1, video_.rows) || OutOfRange(column_in, 1, video_.columns)) {
    Fail(FailureKind::kIllegalFunctionCall);
  }
  if (visible) visible_ = *visible == 1;
  if (first_scan_line) {
    first_scan_line_ = static_cast<std::uint8_t>(*first_scan_line);
    last_scan_line_ = static_cast<std::uint8_t>(last_scan_line.value_or(*first_scan_line));
  }
  if (!screen_prepared_) PrepareScreen();
  recorded_row_ = row_in.value_or(recorded_row_);
  recorded_column_ = column_in.value_or(recorded_column_);
  pc_.SetCursorPosition(CursorPosition{static_cast<std::uint8_t>(recorded_row_ - 1),
                                       static_cast<std::uint8_t>(recorded_column_ - 1)});
  SetShape();
}

void Console::PrepareScreen() {
  screen_prepared_ = true;
  if (!IsUsableTextMode(video_)) {
    pc_.SetStandardTextMode();
    video_ = pc_.ReadVideoState();
    // The position found at start stays, as far as the new screen reaches.
    recorded_row_ = std::min<std::int16_t>(recorded_row_, video_.rows);
    recorded_column_ = std::min<std::int16_t>(recorded_column_, video_.columns);
  }
  // The program's text must not start on the last row: lift everything above
  // it by one row and begin in the row so freed.
  if (video_.rows > 1 && recorded_row_ == video_.rows) {
    pc_.ScrollUp(1, kLightGreyOnBlack,
                 ScreenRect{0, 0, static_cast<std::uint8_t>(video_.rows - 2),
                            static_cast<std::uint8_t>(video_.columns - 1)});
    recorded_row_ = static_cast<std::int16_t>(video_.rows - 1);
  }
}

void Console::SetShape() {
  const CursorShape shape =
      visible_ ? CursorShape{first_scan_line_, last_scan_line_, true} : kHiddenCursor;
  if (shape_set_ == shape) return;
  pc_.SetCursorShape(shape);
  shape_set_ = shape;
}

}  // namespace corvenda
