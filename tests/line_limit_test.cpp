// End-to-end: the limit of 1,000 lines is the default rule's. It binds where
// the rule re-wraps; the modes that read a listing's layout or write a form
// take a listing of any length unless --max-lines=N is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board.h"

namespace corvenda::testing {
namespace {

// A counter layout of 700 entries, each with a continuation line, one of
// them past column 79: 1,400 lines.
std::string LongCounterListing() {
  std::string listing;
  for (int k = 0; k < 700; ++k) {
    // Counting from 100000 keeps the number at six digits, so names are 11 characters long and the
    // fields line up in the same columns on every entry.
    const std::string name = "F" + std::to_string(100000 + k) + ".ZIP";
    // Entry 350 alone is too wide: its text starts at column 20 and has 73 characters, so the row
    // ends at column 92, past 79.
    std::string text = k == 350 ? "a description long enough to pass the width of a screen row by some words"
                                : "a short description";
    listing += name + std::string(14 - name.size(), ' ') + "[3]  " + text + "\r\n";
    // The 31 spaces put the bar at column 32 and the continuation text at column 34.
    listing += std::string(31, ' ') + "| and a second row\r\n";
  }
  return listing;
}

// 1,001 QuickBBS lines, one of them long.
std::string LongQuickBbsListing() {
  std::string listing;
  for (int k = 0; k < 1001; ++k) {
    const std::string name = "Q" + std::to_string(100000 + k) + ".ZIP";
    // The name and two spaces take 13 columns, so the long line runs to column 85, with its only
    // space inside the description at column 84.
    listing += name + "  " + (k == 5 ? std::string(70, 'x') + " y" : "short") + "\r\n";
  }
  return listing;
}

TEST(LineLimitTest, TheModesOfOtherLayoutsTakeAListingOfAnyLength) {
  const std::string listing = LongCounterListing();
  struct Mode {
    std::vector<std::string> args;
    int status;
  };
  // The --check modes expect status 1 because the listing would change, not because of its length.
  const Mode modes[] = {{{"--layout"}, 0},  {{"--keep-layout"}, 0}, {{"--for=mystic"}, 0},
                        {{"--unwrap"}, 0},  {{"--check", "--for=enigma"}, 1},
                        {{"--check", "--keep-layout"}, 1}};
  for (const Mode& mode : modes) {
    // A fresh board for each mode, since a mode that stores would hand the next one a changed
    // listing.
    Board board;
    board.Write("FLSEARCH.CTL", "A\r\n");
    board.Write("A/FILES.BBS", listing);
    const RunResult run = board.Run(mode.args);
    EXPECT_EQ(run.status, mode.status) << mode.args[0] << run.err;
    EXPECT_EQ(run.err, "") << mode.args[0];
    EXPECT_EQ(run.out.find("Problem"), std::string::npos) << mode.args[0];
  }
}

TEST(LineLimitTest, AGivenLimitBindsEveryMode) {
  Board board;
  board.Write("FLSEARCH.CTL", "A\r\n");
  board.Write("A/FILES.BBS", LongCounterListing());
  // 1,400 lines against a limit of 1,000: the run stops with the report and leaves the listing as
  // it was.
  const RunResult run = board.Run({"--for=mystic", "--max-lines=1000"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\n\x1b[32mCorVenda v1.00\xE1 by the CorVenda developers\r\n"
                     "Writing files listings for mystic .\x1b[1D" + Report(RunStage::kLines, "A"));
  EXPECT_EQ(board.Read("A/FILES.BBS"), LongCounterListing());
}

TEST(LineLimitTest, TheRuleStopsAtAListingOverItsLimitAndSaysHowToRaiseIt) {
  // --keep-layout is refused here though it takes the longer counter listing above, because a
  // QuickBBS listing is still re-wrapped by the default rule.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"5"}, {"--keep-layout"}, {"--lines", "5"}}) {
    Board board;
    board.Write("FLSEARCH.CTL", "A\r\n");
    board.Write("A/FILES.BBS", LongQuickBbsListing());
    const RunResult run = board.Run(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.out, RunOpening() + ".\x1b[1D" + Report(RunStage::kLines, "A")) << args[0];
    EXPECT_EQ(board.Read("A/FILES.BBS"), LongQuickBbsListing()) << args[0];
  }
  Board board;
  board.Write("FLSEARCH.CTL", "A\r\n");
  board.Write("A/FILES.BBS", LongQuickBbsListing());
  // With -q the problem and the way to raise the limit are told on standard error.
  const RunResult quiet = board.Run({"-q", "5"});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.err,
            "corvenda: Problem: A\\FILES.BBS\n"
            "corvenda: It might be over the 1000 entries processing limit\n"
            "corvenda: --max-lines=N raises the limit; --max-lines=0 lifts it\n");
}

}  // namespace
}  // namespace corvenda::testing
