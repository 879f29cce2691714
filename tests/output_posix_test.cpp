// End-to-end: standard output that takes nothing. The run goes on without
// its console text, processes every area and ends with the right status.
#include <gtest/gtest.h>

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
      EXPECT_EQ(run.status, failing ? 1 : 0) << c.what << run.err;
      for (int area = 0; area < 300; ++area) {
        ASSERT_EQ(board.Read("A" + std::to_string(area) + "/FILES.BBS"), Rewrapped(listing))
            << c.what << ", area " << area;
      }
      EXPECT_EQ(run.err, "") << c.what;
    }
  }
}

}  // namespace
}  // namespace corvenda::testing
