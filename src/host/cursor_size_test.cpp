/*
 * Checks both conversions against tables of worked values, then the trip from percent to shape and
 * back.
 */
#include "host/cursor_size.h"

#include <gtest/gtest.h>

#include "pc/screen_testing.h"

namespace corvenda {
namespace {

TEST(CursorSizeTest, ScanLinesBecomeAShareOfTheCell) {
  struct Case {
    std::uint8_t first, last;
    int percent;
  };
  const Case cases[] = {
      {0, 7, 100},  {6, 7, 25},   {7, 7, 13}, {0, 0, 13}, {4, 7, 50},
      {0, 31, 100}, {12, 13, 13}, {6, 1, 50}, {7, 0, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorPercent(CursorShape{c.first, c.last, true}), c.percent)
        << int{c.first} << "-" << int{c.last};
  }
}

TEST(CursorSizeTest, AShareOfTheCellBecomesScanLinesAtItsBottom) {
  struct Case {
    int percent;
    CursorShape shape;
  };
  const Case cases[] = {
      {100, {0, 7, true}}, {25, {6, 7, true}}, {13, {7, 7, true}},  {1, {7, 7, true}},
      {0, {7, 7, true}},   {50, {4, 7, true}}, {120, {0, 7, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorShapeOfPercent(c.percent, true), c.shape) << c.percent;
  }
  EXPECT_EQ(CursorShapeOfPercent(25, false), (CursorShape{6, 7, false}));
  // Only the rounded share of a whole number of lines comes back unchanged: 30 would give 2 lines
  // and return as 25.
  for (int percent : {100, 25, 13, 50}) {
    EXPECT_EQ(CursorPercent(CursorShapeOfPercent(percent, true)), percent) << percent;
  }
}

}  // namespace
}  // namespace corvenda
