#include "run/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvenda {
namespace {

TEST(OptionsTest, PartsOptionWordsFromTheNumber) {
  // The words that stay with the number, the first unknown word, and the
  // options seen; an option not named is not set.
  struct Case {
    const char* tail;
    std::string rest = "";
    std::string unknown = "";
    bool check = false, diff = false, all_rows = false, help = false, version = false;
    std::optional<ColourChoice> colour = std::nullopt;
    bool quiet = false;
  } cases[] = {
      {.tail = ""},
      {.tail = "5", .rest = "5"},
      {.tail = "--check 5", .rest = "5", .check = true},
      {.tail = "5 --CHECK", .rest = "5", .check = true},
      {.tail = "  --diff   --all-rows 2.5", .rest = "2.5", .diff = true, .all_rows = true},
      {.tail = "-h", .help = true},
      {.tail = "/?", .help = true},
      {.tail = "-?", .help = true},
      {.tail = "--Help", .help = true},
      {.tail = "--version", .version = true},
      {.tail = "-q 5", .rest = "5", .quiet = true},
      {.tail = "--check --QUIET", .check = true, .quiet = true},
      {.tail = "--color=always --diff", .diff = true, .colour = ColourChoice::kAlways},
      {.tail = "--COLOR=never", .colour = ColourChoice::kNever},
      {.tail = "5 --color=auto", .rest = "5", .colour = ColourChoice::kAuto},
      // A value keeps its case; a known name needs a known value.
      {.tail = "--color=Always", .unknown = "--color=Always"},
      {.tail = "--color=", .unknown = "--color="},
      {.tail = "--color", .unknown = "--color"},
      {.tail = "--check=yes", .unknown = "--check=yes"},
      // Words that no option starts like stay with the number, as typed.
      {.tail = "-3", .rest = "-3"},
      {.tail = "1  2", .rest = "1 2"},
      {.tail = "&h10 x", .rest = "&h10 x"},
      {.tail = "\t?", .rest = "\t?"},
      {.tail = "?", .rest = "?"},
      // A lone "-" is no number's start.
      {.tail = "- 5", .rest = "5", .unknown = "-"},
      {.tail = "5\t--check", .rest = "5\t--check"},
      // The first unknown word is the one named.
      {.tail = "--dry-run", .unknown = "--dry-run"},
      {.tail = "/5 -n", .unknown = "/5"},
      {.tail = "--check -X 5", .rest = "5", .unknown = "-X", .check = true},
      {.tail = "--", .unknown = "--"},
      // DOS ends the tail at its CR.
      {.tail = "5\r--check", .rest = "5"},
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
    EXPECT_EQ(options.colour, c.colour) << c.tail;
    EXPECT_EQ(options.quiet, c.quiet) << c.tail;
  }
}

}  // namespace
}  // namespace corvenda
