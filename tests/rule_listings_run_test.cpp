// End-to-end: the default rule re-wraps the QuickBBS listings of a board
// and the continuation lines its options name, and leaves every other
// listing byte for byte, named once; --quickbbs re-wraps them all, as the
// rule did before it read layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board.h"
#include "layouts/layout_testing.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

// MixedBoard lays out two QuickBBS listings among five in other layouts, which the builders below
// make of six two-line entries each. Tests compare the board before and after a run: a listing to
// be re-wrapped is held against Rewrapped of its earlier bytes, one to be left against those bytes
// themselves. Other tests start from a single area and feed the program its own output, or a
// read-only file. kFirst and kRest are 61 and 67 bytes, so that an entry has something to wrap.
const std::string kFirst = "DOOM v1.9 shareware, 3D action, the whole first episode of it";
const std::string kRest = "with sound and music (c) 1993. Needs a 386 and words enough to wrap";

std::string Name(int n) { return "DOOM" + std::to_string(n) + ".ZIP"; }

// Calls entry for 0 to 5 and puts the lines it gives in one listing, 12 lines where an entry has
// two. The lambdas passed in must capture nothing, or they would not convert to this plain
// function pointer.
std::string Listing(std::vector<std::string> (*entry)(int)) {
  std::vector<std::string> lines;
  for (int n = 0; n < 6; ++n) {
    for (const std::string& line : entry(n)) lines.push_back(line);
  }
  return CrLf(lines);
}

// The numbers given to At are columns counted from 1: the name at 1, the counter at 15, the
// description at 20, and on the second line the bar at 32, which puts its text at 34.
std::string Counter() {
  return Listing([](int n) {
    return std::vector<std::string>{At({{1, Name(n)}, {15, "[4]"}, {20, kFirst}}), At({{32, "| " + kRest}})};
  });
}
std::string SizeDate() {
  return Listing([](int n) {
    return std::vector<std::string>{At({{1, Name(n)}, {17, "413220"}, {25, "06-14-93"}, {35, kFirst}}),
                                    At({{35, kRest}})};
  });
}
// With stops of eight, two tabs reach column 17 and the two spaces lead to 19, where Spaces() puts
// its text too; yet the two listings get different hints in kLeftSaid.
std::string Tabs() {
  return Listing([](int n) { return std::vector<std::string>{At({{1, Name(n)}, {14, kFirst}}), "\t\t  " + kRest}; });
}
std::string Spaces() {
  return Listing([](int n) { return std::vector<std::string>{At({{1, Name(n)}, {14, kFirst}}), At({{19, kRest}})}; });
}
std::string Marked() {
  return Listing(
      [](int n) { return std::vector<std::string>{At({{1, Name(n)}, {14, kFirst}}), At({{17, "| " + kRest}})}; });
}

struct MixedBoard {
  MixedBoard() {
    // Eight lines name seven listings: the last is the COUNTER area again in small letters, so
    // that a listing named twice can be seen to be reported once, spelled as in its last naming.
    board.Write("FLSEARCH.CTL", CrLf({"LOCAL", "CD\\COUNTER", "CD\\SIZES", "CD\\TABS", "CD\\SPACES",
                                     "CD\\MARKED", "NEW", "cd\\counter again"}));
    board.Write("LOCAL/FILES.BBS", MakeListing(12, 120, 3));
    board.Write("CD/COUNTER/FILES.BBS", Counter());
    board.Write("CD/SIZES/FILES.BBS", SizeDate());
    board.Write("CD/TABS/FILES.BBS", Tabs());
    board.Write("CD/SPACES/FILES.BBS", Spaces());
    board.Write("CD/MARKED/FILES.BBS", Marked());
    board.Write("NEW/FILES.BBS", MakeListing(40, 90, 4));
  }
  Board board;
};

// In the order of the control file, without LOCAL and NEW, which are re-wrapped and so not
// mentioned. It is compared with the whole of standard error, so one line more or less fails the
// test.
const char kLeftSaid[] =
    "corvenda: CD\\SIZES\\FILES.BBS: size, date layout, left as it is (--keep-layout re-wraps it in its own "
    "layout)\n"
    "corvenda: CD\\TABS\\FILES.BBS: continued layout, left as it is (--keep-layout re-wraps it in its own "
    "layout)\n"
    "corvenda: CD\\SPACES\\FILES.BBS: continued layout, left as it is (--lines re-wraps it)\n"
    "corvenda: CD\\MARKED\\FILES.BBS: continued layout, left as it is (\"--lines=|\" re-wraps it)\n"
    "corvenda: cd\\counter\\FILES.BBS: counter layout, left as it is (--keep-layout re-wraps it in its own "
    "layout)\n";

TEST(RuleListingsRunTest, ARunReWrapsTheQuickBbsListingsAndLeavesTheOthers) {
  MixedBoard mixed;
  const auto before = mixed.board.Snapshot();
  const RunResult run = mixed.board.Run({"5"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, kLeftSaid) << "each named once, the counter listing at its last naming";
  auto after = mixed.board.Snapshot();
  EXPECT_EQ(after["LOCAL/FILES.BBS"], Rewrapped(before.at("LOCAL/FILES.BBS"), 5));
  EXPECT_EQ(after["NEW/FILES.BBS"], Rewrapped(before.at("NEW/FILES.BBS"), 5));
  for (const char* left : {"CD/COUNTER/FILES.BBS", "CD/SIZES/FILES.BBS", "CD/TABS/FILES.BBS",
                           "CD/SPACES/FILES.BBS", "CD/MARKED/FILES.BBS"}) {
    EXPECT_EQ(after[left], before.at(left)) << left;
  }
  // The same run again leaves everything, and says the same.
  const RunResult again = mixed.board.Run({"5"});
  EXPECT_EQ(again.err, kLeftSaid);
  // This also holds the two re-wrapped listings to a fixed point: wrapping them again with the
  // indent 5 must give the same bytes.
  EXPECT_EQ(mixed.board.Snapshot(), after);
  EXPECT_EQ(mixed.board.Run({"-q", "5"}).err, "") << "-q says nothing";
}

TEST(RuleListingsRunTest, CheckAndDiffNameOnlyWhatTheRunWouldDo) {
  MixedBoard mixed;
  const auto before = mixed.board.Snapshot();
  const RunResult check = mixed.board.Run({"--check", "5"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, "");
  // The total of 52 is the 12 lines of LOCAL and the 40 of NEW. The counter listing has no line at
  // its first naming, between LOCAL and SIZES, and counts once among the 7.
  EXPECT_EQ(check.out,
            "LOCAL\\FILES.BBS: 12 lines would change\n"
            "CD\\SIZES\\FILES.BBS: size, date layout, left as it is\n"
            "CD\\TABS\\FILES.BBS: continued layout, left as it is\n"
            "CD\\SPACES\\FILES.BBS: continued layout, left as it is\n"
            "CD\\MARKED\\FILES.BBS: continued layout, left as it is\n"
            "NEW\\FILES.BBS: 40 lines would change\n"
            "cd\\counter\\FILES.BBS: counter layout, left as it is\n"
            "7 listings checked, 2 would change (52 lines), 5 left as they are\n");
  const RunResult diff = mixed.board.Run({"--diff", "5"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.err, "");
  EXPECT_EQ(diff.out.find("CD/"), std::string::npos) << "no diff for a listing left";
  // Neither mode may write. This has to be checked before the diff is applied, since that changes
  // the board.
  EXPECT_EQ(mixed.board.Snapshot(), before);
  CORVENDA_SKIP_WITHOUT_PATCH();
  ASSERT_EQ(mixed.board.ApplyDiff(diff.out), 0);
  // The run that follows works on the patched board and must find nothing left to do: a line the
  // diff had missed would be wrapped then, and the snapshots would differ.
  const auto patched = mixed.board.Snapshot();
  ASSERT_EQ(mixed.board.Run({"5"}).status, 0);
  EXPECT_EQ(mixed.board.Snapshot(), patched) << "the diff gives the run's bytes";
}

TEST(RuleListingsRunTest, OptionsThatNameContinuationLinesGiveThemToTheRule) {
  MixedBoard mixed;
  const auto before = mixed.board.Snapshot();
  // Together the options take SPACES and MARKED, 12 lines each, out of the five listings left
  // before, so COUNTER, SIZES and TABS are the 3 in the summary.
  const RunResult check = mixed.board.Run({"--check", "--join", "--lines=|", "5"});
  EXPECT_NE(check.out.find("CD\\SPACES\\FILES.BBS: 12 lines would change\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("CD\\MARKED\\FILES.BBS: 12 lines would change\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find(", 3 left as they are\n"), std::string::npos) << check.out;

  // --quickbbs re-wraps every listing, as the rule did before.
  const RunResult all = mixed.board.Run({"--check", "--quickbbs", "5"});
  EXPECT_EQ(all.out.find("left as"), std::string::npos) << all.out;
  ASSERT_EQ(mixed.board.Run({"--quickbbs", "5"}).status, 0);
  // The control file names this listing twice, and it must still come out as if wrapped once.
  EXPECT_EQ(mixed.board.Read("CD/COUNTER/FILES.BBS"), Rewrapped(before.at("CD/COUNTER/FILES.BBS"), 5));
  EXPECT_EQ(mixed.board.Read("CD/TABS/FILES.BBS"), Rewrapped(before.at("CD/TABS/FILES.BBS"), 5));
}

// A nightly --lines run goes on re-wrapping the new entries of its own
// output, --join undoes it, and a run without them leaves it.
TEST(RuleListingsRunTest, TheRulesOwnContinuationLinesStayItsOwn) {
  Board board;
  board.WriteOneArea("AREA", MakeListing(20, 100, 5));
  ASSERT_EQ(board.Run({"--lines", "5"}).status, 0);
  const std::string first = board.Read("AREA/FILES.BBS");
  const std::string added = At({{1, "NEWFILE.ZIP"}, {14, kFirst + " " + kRest}});
  board.Write("AREA/FILES.BBS", first + added + "\r\n");
  const RunResult plain = board.Run({"5"});
  EXPECT_EQ(plain.err, "corvenda: AREA\\FILES.BBS: continued layout, left as it is (--lines re-wraps it)\n");
  ASSERT_EQ(board.Run({"--lines", "5"}).status, 0);
  const std::string nightly = board.Read("AREA/FILES.BBS");
  // Fatal, because the substr below throws when nightly is shorter than first. It also shows that
  // the older entries keep their bytes while the new one is wrapped.
  ASSERT_TRUE(nightly.starts_with(first));
  EXPECT_EQ(nightly.substr(first.size()).find(added), std::string::npos) << "the new entry is re-wrapped";
  EXPECT_EQ(board.Run({"--lines", "5"}).status, 0);
  EXPECT_EQ(board.Read("AREA/FILES.BBS"), nightly) << "a second run changes nothing";
  // --keep-layout gives the rule what the rule is for, and re-flows it
  // not to its own width.
  EXPECT_EQ(board.Run({"--check", "--keep-layout", "--lines", "5"}).out,
            "1 listing checked, none would change\n");

  ASSERT_EQ(board.Run({"--join", "5"}).status, 0);
  const std::string joined = board.Read("AREA/FILES.BBS");
  Board quickbbs;
  // These are the bytes the first board held before its --join, so both boards join the same
  // input, and taking the listing for QuickBBS must make no difference to the result.
  quickbbs.WriteOneArea("AREA", nightly);
  ASSERT_EQ(quickbbs.Run({"--quickbbs", "--join", "5"}).status, 0);
  EXPECT_EQ(joined, quickbbs.Read("AREA/FILES.BBS"));
}

// Each form's output is its board's: the next run of the rule leaves it,
// and gives no hint that would take it out of its form.
TEST(RuleListingsRunTest, AFormsOutputIsLeftToItsForm) {
  // said is all that follows the listing's name on standard error, so a hint given for either of
  // the first two forms, which must have none, fails the comparison.
  const struct {
    const char* form;
    const char* said;
  } forms[] = {
      {"--for=synchronet", "continued layout, left as it is"},
      {"--for=mystic", "continued layout, left as it is"},
      {"--for=enigma", "counter layout, left as it is (--keep-layout re-wraps it in its own layout)"},
  };
  for (const auto& form : forms) {
    Board board;
    board.WriteOneArea("AREA", MakeListing(10, 150, 6));
    ASSERT_EQ(board.Run({form.form}).status, 0) << form.form;
    const auto written = board.Snapshot();
    const RunResult run = board.Run({"5"});
    EXPECT_EQ(run.status, 0) << form.form;
    EXPECT_EQ(run.err, std::string("corvenda: AREA\\FILES.BBS: ") + form.said + "\n") << form.form;
    EXPECT_EQ(board.Snapshot(), written) << form.form;
  }
  // One line an entry is QuickBBS again, and the rule's.
  for (const char* form : {"--for=maximus", "--unwrap"}) {
    Board board;
    board.WriteOneArea("AREA", MakeListing(10, 150, 6));
    ASSERT_EQ(board.Run({form}).status, 0) << form;
    const std::string written = board.Read("AREA/FILES.BBS");
    const RunResult run = board.Run({"5"});
    EXPECT_EQ(run.err, "") << form;
    // The expected bytes come from the form's output, not from the listing it began with, since
    // that output is what the second run reads.
    EXPECT_EQ(board.Read("AREA/FILES.BBS"), Rewrapped(written, 5)) << form;
  }
}

// A CD-ROM's listing cannot be stored, and need not be: leaving it is no
// problem.
TEST(RuleListingsRunTest, AReadOnlyListingLeftIsNoProblem) {
  Board board;
  board.WriteOneArea("CD", Counter());
  // The listing has to be written before this, as its write permission is taken away here for
  // owner, group and others alike.
  fs::permissions(board.root() / "CD" / "FILES.BBS", fs::perms::owner_write | fs::perms::group_write |
                                                        fs::perms::others_write,
                  fs::perm_options::remove);
  const RunResult run = board.Run({"5"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "corvenda: CD\\FILES.BBS: counter layout, left as it is (--keep-layout re-wraps it in its own "
            "layout)\n");
  EXPECT_EQ(board.Run({"--check", "5"}).status, 0);
  EXPECT_EQ(board.Read("CD/FILES.BBS"), Counter());
}

}  // namespace
}  // namespace corvenda::testing
