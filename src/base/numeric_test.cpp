/*
 * Pins ToInt16 at its edges: ties going to even, and the last values accepted or refused at either
 * end of the range.
 */
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/failure_testing.h"

namespace corvenda {
namespace {

TEST(NumericTest, RoundsHalfToEven) {
  struct Case { double value; int expected; };
  for (const Case& c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0},
                        Case{-1.5, -2}, Case{2.4, 2}, Case{2.6, 3}, Case{32767.4, 32767},
                        Case{-32768.5, -32768}, Case{-32768.0, -32768}}) {
    EXPECT_EQ(ToInt16(c.value), c.expected) << c.value;
  }
}

TEST(NumericTest, FailsOutsideSixteenBits) {
  // 32767.5 passes the first range test but rounds to 32768, so the second one refuses it;
  // -32768.6 fails the first.
  for (double value : {32767.5, 32768.0, -32768.6, -32769.0, 1e30,
                       std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(FailureOf([&] { ToInt16(value); }), FailureKind::kOverflow) << value;
  }
}

}  // namespace
}  // namespace corvenda
