// End-to-end: standard output that takes nothing. The run goes on without
// its console text and processes every area; output that failed is told on
// standard error, with status 1.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

TEST(OutputTest, ARunNeedsNoReaderOfItsOutput) {
  struct Case {
    const char* what;
    Output output;
  };
  const std::vector<Case> outputs = {{"closed", Output::kClosed},
                                     {"a full device", Output::kFullDevice},
                                     {"a pipe whose reader has gone", Output::kPipeWithoutReader}};
  const std::string listing = MakeListing(10, 120);
  for (const Case& c : outputs) {
    for (bool failing : {false, true}) {
      Board board;
      // Enough areas that the console text is several blocks of output.
      std::string control;
      for (int area = 0; area < 300; ++area) {
        control += "A" + std::to_string(area) + "\r\n";
        board.Write("A" + std::to_string(area) + "/FILES.BBS", listing);
      }
      if (failing) control += "MISSING\r\n";
      board.Write("FLSEARCH.CTL", control);
      RunResult run = board.RunCommand({CORVENDA_EXE}, {}, c.output);
      // Output that fails does not stop the work, but the run says so.
      const bool lost = c.output != Output::kClosed;
      EXPECT_EQ(run.status, failing || lost ? 1 : 0) << c.what << run.err;
      for (int area = 0; area < 300; ++area) {
        ASSERT_EQ(board.Read("A" + std::to_string(area) + "/FILES.BBS"), Rewrapped(listing))
            << c.what << ", area " << area;
      }
      if (lost) {
        EXPECT_TRUE(run.err.starts_with("corvenda: standard output: "))
            << c.what << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
      } else {
        EXPECT_EQ(run.err, "") << c.what;
      }
    }
  }
}

// The report of --check and --diff is the answer: one that cannot be
// written whole is an error, told on standard error with status 2, and a
// reader that went away ends the program by SIGPIPE, as it ends diff(1).
TEST(OutputTest, AReportThatCannotBeWrittenIsAnError) {
  const std::string listing = MakeListing(200, 120);
  Board board;
  std::string control;
  for (int area = 0; area < 40; ++area) {
    control += "A" + std::to_string(area) + "\r\n";
    board.Write("A" + std::to_string(area) + "/FILES.BBS", listing);
  }
  board.Write("FLSEARCH.CTL", control);
  const auto before = board.Snapshot();
  for (const char* mode : {"--check", "--diff"}) {
    const RunResult full = board.RunCommand({CORVENDA_EXE, mode, "5"}, {}, Output::kFullDevice);
    EXPECT_EQ(full.status, 2) << mode;
    EXPECT_EQ(full.err, "corvenda: standard output: Disk full\n") << mode;
  }
  const RunResult gone =
      board.RunCommand({CORVENDA_EXE, "--diff", "5"}, {}, Output::kPipeWithoutReader);
  EXPECT_EQ(gone.status, 128 + SIGPIPE);
  EXPECT_EQ(gone.err, "");
  EXPECT_EQ(board.Snapshot(), before) << "nothing stored";
}

}  // namespace
}  // namespace corvenda::testing
