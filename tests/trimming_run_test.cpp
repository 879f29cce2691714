// End-to-end runs of the corvenda executable over boards in temporary
// directories: the exact console bytes, the exit status and every file after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board.h"
#include "rewrap/rewrap.h"

namespace corvenda::testing {
namespace {

// A listing line of `length` bytes: a file name and words of four letters.
std::string LongLine(const std::string& name, int length) {
  // Words stand at five-byte steps from offset 13, so the spaces fall at 17, 22 and so on up to
  // 57, the last one before offset 60. A line long enough to be re-wrapped therefore breaks with
  // its tail starting at offset 58, and the tests below count from that.
  std::string line = name;
  line.resize(13, ' ');
  for (int word = 0; static_cast<int>(line.size()) < length; ++word) {
    line += std::string(4, static_cast<char>('a' + word % 26)) + " ";
  }
  // The loop overshoots by up to four bytes, and this cuts the line to the exact length asked for.
  // A length such as 18 or 78 would leave a space at the end, which becomes a z so that the line
  // never ends in a blank.
  line.resize(static_cast<std::size_t>(length));
  if (line.back() == ' ') line.back() = 'z';
  return line;
}

// Takes one line without its line end. The expected text comes from the library's own RewrapEntry,
// so tests that compare with it check what a run does around the rule; the rule itself is held to
// numbers worked by hand in ReferenceLineLandsWhereExpected and CommandTailSetsTheIndent.
std::string Rewrapped(const std::string& line, Real indent) {
  return std::string(RewrapEntry(Text(line), indent).Bytes());
}

const std::string kShort = "SHORT.ZIP    A short description";

TEST(TrimmingRunTest, ThreeAreasAreRewrappedAndMarked) {
  Board board;
  board.Write("FLSEARCH.CTL", "A One\r\nB Two\r\nC Three\r\n");
  const std::string long_line = LongLine("FIRST.ZIP", 150);
  for (const char* area : {"A", "B", "C"}) {
    // The short line comes first to show that it is stored as it was while the line after it
    // changes.
    board.Write(std::string(area) + "/FILES.BBS", kShort + "\r\n" + long_line + "\r\n");
  }
  RunResult run = board.Run({"5"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, CompletedRunOutput(3));
  EXPECT_EQ(run.err, "");
  const std::string expected = kShort + "\r\n" + Rewrapped(long_line, 5) + "\r\n";
  // Ties the helper to a number worked by hand. The tail moves from offset 58 to 98, with blanks
  // from 58 to 97, so a search from 60 starts inside the padding and stops at the tail's first
  // byte.
  ASSERT_EQ(Rewrapped(long_line, 5).find_first_not_of(' ', 60), 98u) << "tail at column 99";
  for (const char* area : {"A", "B", "C"}) {
    EXPECT_EQ(board.Read(std::string(area) + "/FILES.BBS"), expected) << area;
  }
}

TEST(TrimmingRunTest, ReferenceLineLandsWhereExpected) {
  // 82 bytes, spaces at 13, 20, 27, 35, 44, 50, 56, 66 and 71.
  const std::string line = "FILENAME.ZIP abcdef ghijkl mnopqrs tuvwxyza bcdef ghijk lmnopqrst vwxy zabcdefghij";
  ASSERT_EQ(line.size(), 82u);
  Board board;
  board.WriteOneArea("AREA", line + "\r\n", "AREA x\r\n");
  ASSERT_EQ(board.Run({}).status, 0);
  // The space in column 56 is the last one within the first 60, so the line is cut after it. The
  // 37 blanks fill up to column 93 and the tail begins in column 94, which an 80-column screen
  // shows in column 14 of the next row, right under the description.
  EXPECT_EQ(board.Read("AREA/FILES.BBS"),
            line.substr(0, 56) + std::string(37, ' ') + line.substr(56) + "\r\n");
}

TEST(TrimmingRunTest, CommandTailSetsTheIndent) {
  struct Case { std::vector<std::string> args; int tail_column; };
  const std::string line = LongLine("F.ZIP", 100);
  // Without an indent the tail stands in column 94, and the indent is added to that: "1" and "2"
  // are read together as 12 and give 106, &H10 is 16 and gives 110, 1E1 is 10 and gives 104.
  // Negative values and text that is no number count as zero, and digits before a letter still
  // count, as in 5x. The tails with a question mark here run the trimming, unlike a lone ?, which
  // shows the usage screen.
  for (const Case& c : {Case{{}, 94}, Case{{"5"}, 99}, Case{{"1", "2"}, 106}, Case{{"&H10"}, 110},
                        Case{{"-3"}, 94}, Case{{"&HFFFF"}, 94}, Case{{"1E1"}, 104},
                        Case{{"2.5"}, 97}, Case{{"5x"}, 99}, Case{{"??"}, 94},
                        Case{{"\t?"}, 94}, Case{{"? 5"}, 94}}) {
    // A new board for each case, since the run before has already re-wrapped its listing.
    Board board;
    board.WriteOneArea("A", line + "\r\n");
    RunResult run = board.Run(c.args);
    ASSERT_EQ(run.out, CompletedRunOutput(1)) << c.args.size();
    std::string stored = board.Read("A/FILES.BBS");
    // Column of the tail: the first byte after the padding.
    std::size_t padding_end = stored.find_first_not_of(' ', stored.rfind(' ', 59) + 1);
    // padding_end counts from zero and tail_column from one. With no indent the blanks reach from
    // offset 58 to 92, so the backward search stops at 59, the forward one starts at 60 and ends
    // at 93, and that is column 94.
    EXPECT_EQ(padding_end + 1, static_cast<std::size_t>(c.tail_column))
        << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST(TrimmingRunTest, LineFormatIsReadAndWrittenBack) {
  struct Case { const char* what; std::string before, after; };
  // One CR anywhere makes CR the line end for the whole file, and an LF not right after a CR is
  // then text. Only a file without a CR is split at LF. A last line without an end is given one,
  // unless its stored text already ends in LF. The case with NULs states its length, because a
  // plain literal would stop at the first of them.
  const std::vector<Case> cases = {
      {"CR alone ends a line", "one\rtwo\r\n", "one\r\ntwo\r\n"},
      {"LF alone ends the lines of a file without CR", "one\ntwo\n", "one\ntwo\n"},
      {"LF is part of a line of a file with CR", "one\ntwo\r\n", "one\ntwo\r\n"},
      {"LF CR stays inside a line", "one\n\rtwo\r\n", "one\n\rtwo\r\n"},
      {"NUL bytes vanish", std::string("o\0ne\r\n\0", 7), "one\r\n"},
      {"Ctrl-Z ends the content", "one\r\n\x1Atwo\r\n", "one\r\n"},
      {"Ctrl-Z inside a line", "one\r\ntw\x1Ao\r\n", "one\r\ntw\r\n"},
      {"no final line end", "one\r\ntwo", "one\r\ntwo\r\n"},
      {"a last line ending in LF keeps no line end", "one\r\ntwo\n", "one\r\ntwo\n"},
      {"and loses a Ctrl-Z after it", "one\r\ntwo\n\x1A", "one\r\ntwo\n"},
      {"as does one the rule leaves ending in LF", "one\r\n" + LongLine("TWO.ZIP", 70) + "\n   ",
       "one\r\n" + Rewrapped(LongLine("TWO.ZIP", 70) + "\n   ", 0)},
      {"empty lines stay", "one\r\n\r\n\r\ntwo\r\n", "one\r\n\r\n\r\ntwo\r\n"},
      {"TAB and high bytes are ordinary", "a\tb\x82\xff\r\n", "a\tb\x82\xff\r\n"},
  };
  for (const Case& c : cases) {
    Board board;
    board.WriteOneArea("AREA", c.before);
    RunResult run = board.Run({});
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(board.Read("AREA/FILES.BBS"), c.after) << c.what;
  }
}

// A listing saved on a Unix host keeps its lines, each re-wrapped on its
// own, and its line ends; so does the control file that names it.
TEST(TrimmingRunTest, AListingOfLfLineEndsKeepsItsLinesAndLineEnds) {
  Board board;
  // Each line of 40 bytes is too short to be cut, but the three taken as one line would make 87
  // bytes and be re-wrapped, so a reader that missed the LFs would show here. The last line has no
  // end and gains an LF, not a CR LF.
  const std::string lf_listing = LongLine("A.ZIP", 40) + "\n" + LongLine("B.ZIP", 40) + "\nshort";
  board.Write("FLSEARCH.CTL", "AREA\nOTHER\n");
  board.Write("AREA/FILES.BBS", lf_listing);
  board.Write("OTHER/FILES.BBS", "short\n");
  ASSERT_EQ(board.Run({}).status, 0);
  EXPECT_EQ(board.Read("AREA/FILES.BBS"), Rewrapped(LongLine("A.ZIP", 40), 0) + "\n" +
                                              Rewrapped(LongLine("B.ZIP", 40), 0) + "\nshort\n");
  EXPECT_EQ(board.Read("OTHER/FILES.BBS"), "short\n");
}

TEST(TrimmingRunTest, AThousandLinesAreTheLimit) {
  std::string listing;
  for (int i = 0; i < 1000; ++i) listing += LongLine("F" + std::to_string(i), 70) + "\r\n";
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += Rewrapped(LongLine("F" + std::to_string(i), 70), 0) + "\r\n";

  Board board;
  // The listing at the limit comes before the one over it, so the test also shows that an area
  // already stored stays stored when a later one ends the run.
  board.Write("FLSEARCH.CTL", "OK\r\nOVER\r\n");
  board.Write("OK/FILES.BBS", listing);
  board.Write("OVER/FILES.BBS", listing + "one more\r\n");
  RunResult run = board.Run({});
  EXPECT_EQ(run.status, 1);
  // Two dots for the two areas, the cursor moved back over both, then one blue marker for the area
  // that was finished; the report follows where the second marker would have gone.
  EXPECT_EQ(run.out, RunOpening() + "..\x1b[2D\x1b[34mo" + Report(RunStage::kLines, "OVER"));
  EXPECT_EQ(board.Read("OK/FILES.BBS"), expected);
  EXPECT_EQ(board.Read("OVER/FILES.BBS"), listing + "one more\r\n");
}

TEST(TrimmingRunTest, NulsAfterTheLastLineEndTheListing) {
  // NUL padding, as a transfer or an editor leaves it, adds no line: the
  // reader drops NULs wherever they stand, so nothing is left to read.
  std::string thousand, thousand_stored;
  for (int i = 0; i < 1000; ++i) {
    thousand += LongLine("F" + std::to_string(i), 70) + "\r\n";
    thousand_stored += Rewrapped(LongLine("F" + std::to_string(i), 70), 0) + "\r\n";
  }
  const std::string nuls(4096, '\0');
  // No stage: the run completes.
  struct Case {
    const char* what;
    std::string listing, stored;
    // Also decides what is compared: with no stage the file must equal stored, otherwise it must
    // still equal listing and stored is not looked at.
    std::optional<RunStage> stage;
  };
  const std::vector<Case> cases = {
      {"one line and a NUL", std::string("a\r\n\0", 4), "a\r\n", std::nullopt},
      {"one line and many NULs", "a\r\n" + nuls, "a\r\n", std::nullopt},
      {"a last line without its end", "a" + nuls, "a\r\n", std::nullopt},
      {"NULs, then Ctrl-Z and more", "a\r\n" + nuls + "\x1A" + "b\r\n", "a\r\n", std::nullopt},
      {"1,000 lines and NULs", thousand + nuls, thousand_stored, std::nullopt},
      {"NULs alone: an empty listing", nuls, "", RunStage::kListing},
      {"one NUL alone", std::string(1, '\0'), "", RunStage::kListing},
      {"1,000 lines, NULs, then one more", thousand + nuls + "x\r\n", "", RunStage::kLines},
  };
  for (const Case& c : cases) {
    Board board;
    board.WriteOneArea("AREA", c.listing);
    RunResult run = board.Run({});
    if (!c.stage) {
      EXPECT_EQ(run.out, CompletedRunOutput(1)) << c.what;
      EXPECT_EQ(board.Read("AREA/FILES.BBS"), c.stored) << c.what;
    } else {
      // The first area fails, so the cursor goes back over its dot and the report follows with no
      // marker and no change to blue.
      EXPECT_EQ(run.out, RunOpening() + ".\x1b[1D" + Report(*c.stage, "AREA")) << c.what;
      EXPECT_EQ(board.Read("AREA/FILES.BBS"), c.listing) << c.what;
    }
  }
}

TEST(TrimmingRunTest, SameAreaTwiceIsProcessedTwice) {
  // A line whose first pass leaves a run of spaces at the cut, which the
  // second pass reduces.
  const std::string line = "NAME.ZIP     aaaa bbbbbbbbbbbbb ccccccccccccc ddddddddd     ee ff ggggggg hhhhhhhhhh";
  Board board;
  // Both lines name the same directory, since names are matched whatever their case. The second
  // pass reads what the first one stored.
  board.WriteOneArea("AREA", line + "\r\n", "AREA first\r\narea second\r\n");
  ASSERT_EQ(board.Run({}).out, CompletedRunOutput(2));
  EXPECT_EQ(board.Read("AREA/FILES.BBS"), Rewrapped(Rewrapped(line, 0), 0) + "\r\n");
  // Makes sure that this line tells one pass from two; if both gave the same text, the comparison
  // above would hold even for a run that skipped the second area.
  EXPECT_NE(Rewrapped(Rewrapped(line, 0), 0), Rewrapped(line, 0));
}

TEST(TrimmingRunTest, NamesAreFoundWhateverTheirCase) {
  Board board;
  board.Write("FLSEARCH.CTL", "areas\\Utils\\new\r\n");
  board.Write("Areas/UTILS/New/files.bbs", LongLine("X.ZIP", 90) + "\r\n");
  RunResult run = board.Run({});
  EXPECT_EQ(run.out, CompletedRunOutput(1));
  // Read back under the spelling on disk, which shows that the existing file was rewritten, not a
  // second one made under the control file's spelling.
  EXPECT_EQ(board.Read("Areas/UTILS/New/files.bbs"), Rewrapped(LongLine("X.ZIP", 90), 0) + "\r\n");
}

TEST(TrimmingRunTest, ASecondRunChangesNothing) {
  Board board;
  std::string listing;
  // Lengths from 60 to 305 bytes in steps of five, from a line at the edge of the rule to tails
  // that fill several rows.
  for (int i = 0; i < 50; ++i) listing += LongLine("F" + std::to_string(i), 60 + i * 5) + "\r\n";
  board.WriteOneArea("AREA", listing);
  ASSERT_EQ(board.Run({"5"}).status, 0);
  const std::string once = board.Read("AREA/FILES.BBS");
  // Without a change in the first run, the comparison after the second would prove nothing.
  EXPECT_NE(once, listing);
  ASSERT_EQ(board.Run({"5"}).status, 0);
  EXPECT_EQ(board.Read("AREA/FILES.BBS"), once);
}

TEST(TrimmingRunTest, ControlFileShapes) {
  struct Case { const char* what; std::string control; int dots; };
  // dots counts the control file's lines, not its listings: a blank line has no listing to trim
  // but still gets its dot and marker, so A and B with two blank lines make 4.
  for (const Case& c : {Case{"no final line end", "A\r\nB", 2},
                        Case{"Ctrl-Z after the last line end", "A\r\nB\r\n\x1A", 2},
                        Case{"LF line ends", "A x\nB\n", 2},
                        Case{"blank lines are passed over", "A\r\n\r\nB\r\n\r\n", 4},
                        Case{"text after the space is ignored", "A \\x\r\nB  y  z\r\n", 2}}) {
    Board board;
    board.Write("FLSEARCH.CTL", c.control);
    board.Write("A/FILES.BBS", LongLine("A.ZIP", 80));
    board.Write("B/FILES.BBS", LongLine("B.ZIP", 80));
    RunResult run = board.Run({});
    EXPECT_EQ(run.out, CompletedRunOutput(c.dots)) << c.what;
    EXPECT_EQ(board.Read("A/FILES.BBS"), Rewrapped(LongLine("A.ZIP", 80), 0) + "\r\n") << c.what;
  }
}

TEST(TrimmingRunTest, ReadOnlyListingIsLeftAsItWas) {
  Board board;
  const std::string listing = LongLine("RO.ZIP", 90) + "\r\n";
  board.Write("FLSEARCH.CTL", "FIRST\r\nlocked\r\nLAST\r\n");
  board.Write("FIRST/FILES.BBS", listing);
  board.Write("LOCKED/FILES.BBS", listing);
  board.Write("LAST/FILES.BBS", listing);
  namespace fs = std::filesystem;
  // No write permission on POSIX, the read-only attribute on Windows.
  fs::permissions(board.root() / "LOCKED/FILES.BBS",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunResult run = board.Run({});
  EXPECT_EQ(run.status, 1);
  // The first area has its marker and the second one fails while being stored. The run ends there,
  // so LAST is never re-wrapped although its listing could be written. The report gives the name
  // in capitals, whatever the control file has.
  EXPECT_EQ(run.out, RunOpening() + "...\x1b[3D\x1b[34mo" + Report(RunStage::kStoring, "LOCKED"));
  // The first 90 bytes are the line without its CR LF, which is put back after the rule is
  // applied.
  EXPECT_EQ(board.Read("FIRST/FILES.BBS"), Rewrapped(listing.substr(0, 90), 0) + "\r\n");
  EXPECT_EQ(board.Read("LOCKED/FILES.BBS"), listing);
  EXPECT_EQ(board.Read("LAST/FILES.BBS"), listing);
}

// What runs killed while storing left beside the listings is taken away by
// the next run, in the areas it stores; nothing else is.
TEST(TrimmingRunTest, TemporaryFilesOfKilledRunsAreTakenAway) {
  Board board;
  const std::string listing = LongLine("A.ZIP", 80) + "\r\n";
  board.Write("FLSEARCH.CTL", "A\r\nB\r\n");
  board.Write("A/FILES.BBS", listing);
  board.Write("B/FILES.BBS", listing);
  // The names that go end in six letters or digits after the hyphen. "notes" has only five and
  // stays, though its area is stored, and the file in C has a matching name but stays because the
  // control file does not list C. B holds two of them, to show that more than one is removed from
  // an area.
  board.Write("A/.FILES.BBS.corvenda-K1ll3d", "a killed run's listing");
  board.Write("B/.FILES.BBS.corvenda-AB12CD", "a killed run's listing");
  board.Write("B/.FILES.BBS.corvenda-EF34GH", "a killed run's listing");
  board.Write("B/.FILES.BBS.corvenda-notes", "someone's notes");
  board.Write("C/.FILES.BBS.corvenda-IJ56KL", "no area of this board");
  RunResult run = board.Run({});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, CompletedRunOutput(2));
  EXPECT_EQ(board.Read("B/FILES.BBS"), Rewrapped(listing.substr(0, 80), 0) + "\r\n");
  for (const char* gone : {"A/.FILES.BBS.corvenda-K1ll3d", "B/.FILES.BBS.corvenda-AB12CD",
                           "B/.FILES.BBS.corvenda-EF34GH"}) {
    EXPECT_FALSE(board.Exists(gone)) << gone;
  }
  EXPECT_TRUE(board.Exists("B/.FILES.BBS.corvenda-notes"));
  EXPECT_TRUE(board.Exists("C/.FILES.BBS.corvenda-IJ56KL"));
}

}  // namespace
}  // namespace corvenda::testing
