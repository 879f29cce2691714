/*
 * Converts by counting covered scan lines out of 8, rounding to the nearest whole number both
 * ways.
 */
#include "host/cursor_size.h"

#include <algorithm>

namespace corvenda {
namespace {

constexpr int kScanLines = 8;

}  // namespace

int CursorPercent(CursorShape shape) {
  const int first = std::min<int>(shape.first, kScanLines - 1);
  const int last = std::min<int>(shape.last, kScanLines - 1);
  // First 6, last 1 wraps: 8 - 6 + 1 + 1 = 4 lines, or 50 percent.
  const int lines = first <= last ? last - first + 1 : kScanLines - first + last + 1;
  return (lines * 100 + kScanLines / 2) / kScanLines;
}

CursorShape CursorShapeOfPercent(int percent, bool visible) {
  // 25 percent gives (200 + 50) / 100 = 2 lines; 0 percent still gets one.
  const int lines = std::clamp((percent * kScanLines + 50) / 100, 1, kScanLines);
  return CursorShape{static_cast<std::uint8_t>(kScanLines - lines),
                     static_cast<std::uint8_t>(kScanLines - 1), visible};
}

}  // namespace corvenda
