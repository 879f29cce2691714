/*
 * Checks that a caught failure's position holds the line and file of the Fail call that threw it.
 */
#include "base/failure.h"

#include <gtest/gtest.h>

namespace corvenda {
namespace {

std::uint32_t PositionOfFailureAt(std::uint32_t& line) {
  try {
    // Fail must stay on the very next line, or the recorded number is wrong.
    line = __LINE__ + 1;
    Fail(FailureKind::kOverflow);
  } catch (const Failure& failure) {
    return failure.position();
  }
  return 0;
}

TEST(FailureTest, PositionNamesTheFailingLineAndFile) {
  std::uint32_t line = 0;
  const std::uint32_t position = PositionOfFailureAt(line);
  EXPECT_EQ(position & 0xFFFFu, line);
  EXPECT_EQ(position >> 16, CodePosition(SourceLocation::current()) >> 16) << "the same file";
}

}  // namespace
}  // namespace corvenda
