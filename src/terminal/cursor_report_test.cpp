/*
 * Runs FindCursorReport on complete, surrounded, cut-off and malformed answers and compares the
 * 0-based position, or its absence.
 */
#include "terminal/cursor_report.h"

#include <gtest/gtest.h>

namespace corvenda {

// GoogleTest finds this by argument-dependent lookup, so it stays in ScreenPoint's namespace,
// outside the unnamed one.
void PrintTo(const ScreenPoint& position, std::ostream* out) {
  *out << "row " << position.row << " column " << position.column;
}

namespace {

TEST(CursorReportTest, FindsTheAnswerAmongOtherInput) {
  struct Case {
    std::string_view input;
    std::optional<ScreenPoint> found;
  };
  const Case cases[] = {
      {"\x1b[25;1R", ScreenPoint{24, 0}},
      {"\x1b[1;80R", ScreenPoint{0, 79}},
      {"ls\r\x1b[12;40R", ScreenPoint{11, 39}},  // keys typed ahead
      {"\x1b[A\x1b[3;4Rx", ScreenPoint{2, 3}},   // an arrow key first
      {"\x1b\x1b[3;4R", ScreenPoint{2, 3}},
      {"\x1b[0;0R", ScreenPoint{0, 0}},
      {"", std::nullopt},
      {"\x1b[12;40", std::nullopt},  // not complete yet
      {"\x1b[12R", std::nullopt},
      {"\x1b[;5R", std::nullopt},
      {"\x1b[123456;1R", std::nullopt},
      {"[12;40R", std::nullopt},
  };
  for (const Case& c : cases) {
    // The failure message leaves out the first character, mostly ESC; substr(1) on an empty view
    // would throw.
    EXPECT_EQ(FindCursorReport(c.input), c.found) << c.input.substr(c.input.empty() ? 0 : 1);
  }
}

}  // namespace
}  // namespace corvenda
