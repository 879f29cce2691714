// End-to-end: every failure gives its report, then the usage screen, exit
// status 1, and leaves on disk what it must.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board.h"

namespace corvenda::testing {
namespace {

// Tests build a fresh board on disk for each case, run the program on it and compare the exit
// status and the output. The expected output is put together from the opening, the progress marks
// and the report, so it also pins how far a run got. kLong is 81 bytes and a run that stores it
// must change it, so finding it unchanged shows that its area was not stored.
const std::string kLong =
    "LONG.ZIP     a description that runs on well past the sixtieth column of the line";

TEST(ProblemReportTest, ControlFileProblems) {
  struct Case { const char* what; const char* control; };
  // A null control leaves the file out, while "" writes an empty one. The last literal is in two
  // pieces because a hex escape takes in every hex digit after it, the A included.
  for (const Case& c : {Case{"missing", nullptr}, Case{"empty", ""}, Case{"starts with Ctrl-Z", "\x1A" "A\r\n"}}) {
    Board board;
    if (c.control) board.Write("FLSEARCH.CTL", c.control);
    board.Write("A/FILES.BBS", kLong);
    RunResult run = board.Run({});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out, RunOpening() + Report(RunStage::kControlFile)) << c.what;
    EXPECT_EQ(board.Read("A/FILES.BBS"), kLong) << c.what;
  }
}

TEST(ProblemReportTest, MissingAreaIsNamedInCapitals) {
  Board board;
  const std::string root = board.DriveRoot();
  // The middle area has no listing on disk. Its name shows that only a to z are raised in the
  // report: the bytes 82 and E9 stay, the t between them becomes T.
  board.Write("FLSEARCH.CTL", root + "\\bbs\\first x\r\n" + root + "\\bbs\\new\\\x82t\xe9 y\r\n" +
                                  root + "\\bbs\\last z\r\n");
  board.Write("BBS/FIRST/FILES.BBS", kLong);
  board.Write("BBS/LAST/FILES.BBS", kLong);
  RunResult run = board.Run({}, board.DriveEnvironment());
  std::string shown_root = root;
  for (char& c : shown_root) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  EXPECT_EQ(run.status, 1);
  // Three dots for three areas, the cursor back over them, then one blue o for FIRST, stored
  // before the second area fails.
  EXPECT_EQ(run.out, RunOpening() + "...\x1b[3D\x1b[34mo" +
                         Report(RunStage::kListing, shown_root + "\\BBS\\NEW\\\x82T\xe9"));
  EXPECT_NE(board.Read("BBS/FIRST/FILES.BBS"), kLong) << "the area before is rewritten";
  EXPECT_EQ(board.Read("BBS/LAST/FILES.BBS"), kLong) << "the area after is not touched";
}

TEST(ProblemReportTest, ListingProblems) {
  struct Case {
    const char* what;
    std::string listing;
    std::vector<std::string> args;
    RunStage stage;
  };
  // 32,768 bytes is one over the limit in the case's name. The indent 32730 is under it, but by
  // only 37 bytes, against the 81 of kLong.
  const std::vector<Case> cases = {
      {"empty listing", "", {}, RunStage::kListing},
      {"listing starting with Ctrl-Z", "\x1A" + kLong, {}, RunStage::kListing},
      {"line over 32,767 bytes", std::string(32768, 'x') + "\r\n", {}, RunStage::kListing},
      {"indent too large for the first long line",
       "SHORT\r\n" + kLong + "\r\n",
       {"40000"},
       RunStage::kLines},
      {"result too long", "SHORT\r\n" + kLong + "\r\n", {"32730"}, RunStage::kLines},
  };
  for (const Case& c : cases) {
    Board board;
    board.WriteOneArea("AREA", c.listing, "area\r\n");
    RunResult run = board.Run(c.args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out, RunOpening() + ".\x1b[1D" + Report(c.stage, "AREA")) << c.what;
    EXPECT_EQ(board.Read("AREA/FILES.BBS"), c.listing) << c.what;
  }
}

TEST(ProblemReportTest, NumbersThatDoNotFitFailBeforeTheRun) {
  // 32768 and 2147483648 are one over the signed 16-bit and 32-bit maximums, and &H100000000 needs
  // 33 bits.
  for (const char* arg : {"1E39", "32768%", "1.5%", "2147483648&", "&H100000000"}) {
    Board board;
    board.WriteOneArea("A", kLong);
    RunResult run = board.Run({arg});
    EXPECT_EQ(run.status, 1) << arg;
    EXPECT_EQ(run.out, Report(RunStage::kStartUp)) << arg;
    EXPECT_EQ(board.Read("A/FILES.BBS"), kLong) << arg;
  }
}

// "?" shows the usage screen alone; --help and its short forms add the
// options after it.
TEST(ProblemReportTest, UsageScreenOnRequest) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"?"}, {" ? "}, {"  ?"}, {"--help"}, {"-h"}, {"/?"}, {"-?"}}) {
    Board board;
    board.WriteOneArea("A", kLong);
    RunResult run = board.Run(args);
    EXPECT_EQ(run.status, 0) << args[0];
    // A question mark alone or among spaces must give the usage screen and nothing more. "/?" and
    // "-?" hold one too, so they are ruled out by name.
    if (args[0].find('?') != std::string::npos && args[0] != "/?" && args[0] != "-?") {
      EXPECT_EQ(run.out, UsageScreen()) << args[0];
    } else {
      EXPECT_EQ(run.out.substr(0, UsageScreen().size()), UsageScreen()) << args[0];
      EXPECT_NE(run.out.find("\r\nOptions, before or after the number:\r\n", UsageScreen().size()),
                std::string::npos)
          << args[0];
    }
    EXPECT_EQ(board.Read("A/FILES.BBS"), kLong) << args[0];
  }
}

TEST(ProblemReportTest, VersionLine) {
  Board board;
  // The board has no control file, which would end a run with status 1, so status 0 shows that no
  // run was started.
  RunResult run = board.Run({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "CorVenda v1.00\xE1 Release 1.00 of 22 December 2026\r\n");
}

}  // namespace
}  // namespace corvenda::testing
