/*
 * Checks ScreenRows in two ways: a table of lines with the exact rows expected, and one long line
 * whose rows are joined again and compared with it.
 */
#include "run/screen_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvenda {
namespace {

using Rows = std::vector<std::string>;

TEST(ScreenRowsTest, BreaksAtTheLastSpaceWithinTheWidth) {
  struct Case {
    const char* what;
    std::string line;
    std::size_t width;
    Rows rows;
  };
  // At width 10 the 25 letters alone split into 10 + 8 + 7, as the indent takes two columns from
  // the second row on; after "ab " they split into 8 + 8 + 8 + 1.
  const std::string long_word(25, 'x');
  const Case cases[] = {
      {"fits", "one two three", 20, {"one two three"}},
      {"fills the row exactly", "one two three four", 18, {"one two three four"}},
      {"one column over", "one two three four5", 18, {"one two three", "  four5"}},
      {"a space just past the width", "one two three four five", 18, {"one two three four", "  five"}},
      {"each further row at column 3", "aaaa bbbb cccc dddd eeee", 10,
       {"aaaa bbbb", "  cccc", "  dddd", "  eeee"}},
      {"a word longer than a row, broken where it must", "ab " + long_word, 10,
       {"ab", "  xxxxxxxx", "  xxxxxxxx", "  xxxxxxxx", "  x"}},
      {"a first word longer than a row", long_word, 10, {"xxxxxxxxxx", "  xxxxxxxx", "  xxxxxxx"}},
      {"the empty line", "", 10, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenRows(c.line, c.width), c.rows) << c.what;
  }
}

TEST(ScreenRowsTest, KeepsEveryByteButTheSpacesItBreaksAt) {
  const std::string line =
      "AREA6\\FILES.BBS: counter layout, 104 entries, description at column 20, "
      "continuation \"|\" at column 32 text at column 34, 3 other lines";
  const Rows rows = ScreenRows(line, 80);
  // The first row ends after 71 bytes, because "continuation" would take it to 84.
  ASSERT_EQ(rows.size(), 2u);
  std::string joined;
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 80u) << row;
    // Each further row loses its indent and gets back the one space dropped at the break, which
    // works only because no word here is split.
    joined += (joined.empty() ? row : " " + row.substr(kRowIndent));
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(rows[1], "  continuation \"|\" at column 32 text at column 34, 3 other lines");
}

}  // namespace
}  // namespace corvenda
