#include "run/options.h"

#include <gtest/gtest.h>

#include <string>

namespace corvenda {
namespace {

TEST(OptionsTest, PartsOptionWordsFromTheNumber) {
  struct Case {
    const char* tail;
    std::string rest;
    std::string unknown;
    bool check, diff, all_rows, help, version;
  } cases[] = {
      {"", "", "", false, false, false, false, false},
      {"5", "5", "", false, false, false, false, false},
      {"--check 5", "5", "", true, false, false, false, false},
      {"5 --CHECK", "5", "", true, false, false, false, false},
      {"  --diff   --all-rows 2.5", "2.5", "", false, true, true, false, false},
      {"-h", "", "", false, false, false, true, false},
      {"/?", "", "", false, false, false, true, false},
      {"--Help", "", "", false, false, false, true, false},
      {"--version", "", "", false, false, false, false, true},
      // Words that no option starts like stay with the number, as typed.
      {"-3", "-3", "", false, false, false, false, false},
      {"1  2", "1 2", "", false, false, false, false, false},
      {"&h10 x", "&h10 x", "", false, false, false, false, false},
      {"\t?", "\t?", "", false, false, false, false, false},
      {"?", "?", "", false, false, false, false, false},
      {"- 5", "- 5", "", false, false, false, false, false},
      {"5\t--check", "5\t--check", "", false, false, false, false, false},
      // The first unknown word is the one named.
      {"--dry-run", "", "--dry-run", false, false, false, false, false},
      {"/5 -n", "", "/5", false, false, false, false, false},
      {"--check -X 5", "5", "-X", true, false, false, false, false},
      {"--", "", "--", false, false, false, false, false},
      // DOS ends the tail at its CR.
      {"5\r--check", "5", "", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const Options options = ReadOptions(c.tail);
    EXPECT_EQ(options.rest, c.rest) << c.tail;
    EXPECT_EQ(options.unknown, c.unknown) << c.tail;
    EXPECT_EQ(options.check, c.check) << c.tail;
    EXPECT_EQ(options.diff, c.diff) << c.tail;
    EXPECT_EQ(options.all_rows, c.all_rows) << c.tail;
    EXPECT_EQ(options.help, c.help) << c.tail;
    EXPECT_EQ(options.version, c.version) << c.tail;
  }
}

}  // namespace
}  // namespace corvenda
