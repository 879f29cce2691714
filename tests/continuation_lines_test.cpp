// End-to-end: continuation lines joined (--join), written (--lines), and the
// line limit (--max-lines), on boards in temporary directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

// Relative to a board's root; its folder must match the area name "AREA" that each test hands to
// WriteOneArea, or the reads look at another file.
const std::string kListing = "AREA/FILES.BBS";

std::string SampleListing() {
  // Binary mode keeps each CR LF as stored, since the tests compare listings byte for byte. A file
  // that does not open gives an empty string, not an error.
  std::ifstream in(fs::path(CORVENDA_SOURCE_DIR) / "sample/board/AREAS/UTILS/FILES.BBS",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The listing as a run with `args` stores it over `bytes`.
std::string StoredBy(const std::vector<std::string>& args, const std::string& bytes) {
  // A new board for each call, so the results of two calls can be compared without one run seeing
  // what another stored.
  Board board;
  board.WriteOneArea("AREA", bytes, "AREA x\r\n");
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value. args
  // must not be empty: args[0] labels the failure.
  EXPECT_EQ(board.Run(args).status, 0) << args[0];
  return board.Read(kListing);
}

TEST(ContinuationLinesTest, AJoinTakesEachContinuationLineUpToTheEntryAbove) {
  // Thirteen leading spaces make a continuation line and twelve do not. A line with no entry
  // directly above it, at the top or after an empty line, stays as it is.
  const std::string listing =
      "             a continuation with no line above\r\n"
      "NAME.ZIP     short   \r\n"
      "             more words\r\n"
      "                  & more\r\n"
      "            twelve spaces: no continuation\r\n"
      "\r\n"
      "             under an empty line\r\n"
      "MARKED.ZIP   marked\r\n"
      "                              | at thirty-one\r\n";
  // The three blanks after "short" give way to a single space at the join. Without a mark named,
  // the "|" is ordinary text and is kept.
  EXPECT_EQ(StoredBy({"--join", "5"}, listing),
            "             a continuation with no line above\r\n"
            "NAME.ZIP     short more words & more\r\n"
            "            twelve spaces: no continuation\r\n"
            "\r\n"
            "             under an empty line\r\n"
            "MARKED.ZIP   marked | at thirty-one\r\n");
  // With a mark named, only lines that carry it are joined, and the mark itself goes. Lines
  // continued by spaces alone stay, and so do the blanks after "short".
  EXPECT_EQ(StoredBy({"--join=|", "5"}, listing),
            "             a continuation with no line above\r\n"
            "NAME.ZIP     short   \r\n"
            "             more words\r\n"
            "                  & more\r\n"
            "            twelve spaces: no continuation\r\n"
            "\r\n"
            "             under an empty line\r\n"
            "MARKED.ZIP   marked at thirty-one\r\n");
}

TEST(ContinuationLinesTest, LinesAndJoinsGoBothWays) {
  const std::string original = SampleListing();
  const std::string lines5 = StoredBy({"--lines", "5"}, original);
  // Fatal, because the checks below would hold trivially if --lines had changed nothing.
  ASSERT_NE(lines5, original);
  EXPECT_NE(lines5.find("\r\n                  "), std::string::npos) << "rows at column 19";
  EXPECT_EQ(StoredBy({"--lines", "5"}, lines5), lines5) << "a second run changes nothing";
  EXPECT_EQ(StoredBy({"--lines", "10"}, lines5), StoredBy({"--lines", "10"}, original))
      << "another number re-flows the listing";
  EXPECT_EQ(StoredBy({"--join", "5"}, lines5), StoredBy({"5"}, original)) << "and back";
  EXPECT_EQ(StoredBy({"--join", "5"}, original), StoredBy({"5"}, original))
      << "no continuation lines: the rule alone";
  // One run does both: --join takes up the unmarked rows of lines5, then --lines=| writes marked
  // ones at another number.
  const std::string marked = StoredBy({"--join", "--lines=|", "20"}, lines5);
  EXPECT_NE(marked.find("\r\n                               | "), std::string::npos);
  EXPECT_EQ(StoredBy({"--lines=|", "20"}, marked), marked);
  // Marked rows written at 20 and joined at 5 equal a plain run at 5, so the rows leave no trace
  // of the number they were written with.
  EXPECT_EQ(StoredBy({"--join=|", "5"}, marked), StoredBy({"5"}, original));

  Board board;
  board.WriteOneArea("AREA", lines5, "AREA x\r\n");
  const RunResult check = board.Run({"--check", "--lines", "5"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, "1 listing checked, none would change\n");
}

TEST(ContinuationLinesTest, TheDiffOfLinesPatchesTheListingIntoWhatARunStores) {
  CORVENDA_SKIP_WITHOUT_PATCH();
  Board board;
  board.WriteOneArea("AREA", SampleListing(), "AREA x\r\n");
  const RunResult diff = board.Run({"--diff", "--lines", "5"});
  // Status 1 says that the listing would change; without a difference there would be nothing to
  // patch.
  ASSERT_EQ(diff.status, 1);
  EXPECT_EQ(board.ApplyDiff(diff.out), 0);
  // The expected bytes come from a real run on a separate board, so the patched listing is not
  // compared with itself.
  EXPECT_EQ(board.Read(kListing), StoredBy({"--lines", "5"}, SampleListing()));
}

TEST(ContinuationLinesTest, TheLineLimitCountsLinesReadAndLinesStored) {
  const std::string listing =
      "NAME.ZIP     a description that runs on well past the sixtieth column of the line\r\n"
      "             and goes on here\r\n"
      "OTHER.ZIP    short\r\n";
  // args[1] must be the --max-lines option, as the loop takes the limit for the expected message
  // from it.
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // The join case fails at 2 although the three lines would be stored as two, so the lines read
  // count too. A limit of 0 means no limit, not that no line may be stored.
  const Case cases[] = {
      {{"--join", "--max-lines=2", "5"}, 1},  // three lines read
      {{"--join", "--max-lines=3", "5"}, 0},
      {{"--lines", "--max-lines=3", "5"}, 1},  // would store four
      {{"--lines", "--max-lines=4", "5"}, 0},
      {{"--lines", "--max-lines=0", "5"}, 0},
  };
  for (const Case& c : cases) {
    Board board;
    board.WriteOneArea("AREA", listing, "AREA x\r\n");
    const RunResult run = board.Run(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1];
    if (c.status == 0) continue;
    EXPECT_EQ(board.Read(kListing), listing) << c.args[1];
    // The text after "=": "--max-lines=3" gives "3".
    const std::string limit = c.args[1].substr(c.args[1].find('=') + 1);
    EXPECT_NE(run.out.find("It might be over the " + limit + " entries processing limit"),
              std::string::npos)
        << run.out;
  }
}

TEST(ContinuationLinesTest, AJoinedEntryTooLongForATextLeavesTheListing) {
  // Two lines of 20,013 characters each, which joined with one space make an entry of 40,014.
  const std::string listing = "NAME.ZIP     " + std::string(20000, 'x') + "\r\n             " +
                              std::string(20000, 'y') + "\r\n";
  Board board;
  board.WriteOneArea("AREA", listing, "AREA x\r\n");
  const RunResult run = board.Run({"--join", "5"});
  EXPECT_EQ(run.status, 1);
  // Only two lines are read, yet the refusal uses the line limit's wording, with the 1000 that
  // applies when no --max-lines is given.
  EXPECT_NE(run.out.find("It might be over the 1000 entries processing limit"), std::string::npos);
  EXPECT_EQ(board.Read(kListing), listing);
}

TEST(ContinuationLinesTest, TwoFormsOfOneOptionAreRefused) {
  // The plain form and a marked form count as different kinds, as do two different marks. The
  // message repeats the option as last typed, hence "--LINES".
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--join", "--join=|", "5"}, "--join names two kinds of continuation lines"},
      {{"--lines=|", "--LINES=+", "5"}, "--LINES names two kinds of continuation lines"},
      {{"--lines=a", "5"}, "--lines takes one ASCII mark, not a letter or a digit"},
      {{"--max-lines=-1", "5"}, "--max-lines takes 0 to 999999999"},
      {{"--max-lines=x", "5"}, "--max-lines takes 0 to 999999999"},
  };
  for (const Case& c : cases) {
    Board board;
    board.WriteOneArea("AREA", SampleListing(), "AREA x\r\n");
    const RunResult run = board.Run(c.args);
    // Status 2 is for arguments that are refused, apart from the 1 of a listing that could not be
    // processed.
    EXPECT_EQ(run.status, 2) << c.said;
    EXPECT_EQ(run.err, "corvenda: " + std::string(c.said) + "\n");
    EXPECT_EQ(board.Read(kListing), SampleListing()) << c.said;
  }
}

}  // namespace
}  // namespace corvenda::testing
