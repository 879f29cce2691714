// End-to-end: several runs over one board at the same time, as when a
// nightly event and a sysop's hand start one together, round after round.
// Each listing ends as it was, as one run leaves it or as a second run
// leaves that; each run completes or refuses to store over what another
// run stored meanwhile (the RunStage 4 report); no temporary file remains.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

constexpr int kAreas = 8;
constexpr int kRunsAtOnce = 4;

// CORVENDA_CONCURRENT_ROUNDS lowers the count for the slower builds.
int Rounds() {
  const char* rounds = std::getenv("CORVENDA_CONCURRENT_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 200;
}

std::string AreaName(int area) {
  return "AREA" + std::to_string(100 + area);
}

// A line whose first pass leaves a run of spaces after the cut, which a
// second pass takes away: one pass and two give different listings.
const std::string kTwoPassLine =
    "NAME.ZIP     aaaa bbbbbbbbbbbbb ccccccccccccc ddddddddd     ee ff ggggggg hhhhhhhhhh\r\n";

std::string MarkersFor(int areas) {
  std::string markers;
  for (int area = 0; area < areas; ++area) markers += "\x1b[34mo";
  return markers;
}

class ConcurrentRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string control;
    for (int area = 0; area < kAreas; ++area) {
      std::array<std::string, 3> passes;
      passes[0] = MakeListing(200, 100, area) + kTwoPassLine;
      passes[1] = Rewrapped(passes[0]);
      passes[2] = Rewrapped(passes[1]);
      ASSERT_NE(passes[1], passes[0]);
      ASSERT_NE(passes[2], passes[1]);
      ASSERT_EQ(Rewrapped(passes[2]), passes[2]) << "a third pass changes nothing";
      passes_.push_back(passes);
      control += AreaName(area) + " area\r\n";
    }
    board_.Write("FLSEARCH.CTL", control);
  }

  // How many passes the listing has had: 0, 1 or 2; -1 for anything else.
  int PassesOver(int area) const {
    const std::string content = board_.Read(AreaName(area) + "/FILES.BBS");
    for (int passes = 0; passes < 3; ++passes) {
      if (content == passes_[static_cast<std::size_t>(area)][static_cast<std::size_t>(passes)]) {
        return passes;
      }
    }
    return -1;
  }

  Board board_;
  std::vector<std::array<std::string, 3>> passes_;
};

TEST_F(ConcurrentRunsTest, EveryListingHasOneOrTwoPassesAndEveryRunEndsWell) {
  const int rounds = Rounds();
  const std::string opening = RunOpening() + std::string(kAreas, '.') + "\x1b[8D";
  std::mt19937 random(20261222);
  int completed = 0, refused = 0;
  std::array<int, 3> listings_with{};
  for (int round = 0; round < rounds && !HasFailure(); ++round) {
    for (int area = 0; area < kAreas; ++area) {
      board_.Write(AreaName(area) + "/FILES.BBS", passes_[static_cast<std::size_t>(area)][0]);
    }
    // The runs start a random moment apart, from none up to about the time
    // a run takes, so that they meet in any area at any step.
    constexpr int kSpreads[] = {0, 1000, 3000, 10000};
    std::uniform_int_distribution<int> apart(0, kSpreads[round % 4]);
    std::vector<pid_t> runs;
    for (int run = 0; run < kRunsAtOnce; ++run) {
      if (run > 0) std::this_thread::sleep_for(std::chrono::microseconds(apart(random)));
      runs.push_back(board_.Start({CORVENDA_EXE}));
    }
    for (pid_t run : runs) {
      const RunResult result = board_.Wait(run);
      const int done = MarkersShown(result.out);
      if (result.status == 0) {
        ++completed;
        EXPECT_EQ(result.out, CompletedRunOutput(kAreas)) << "round " << round;
      } else {
        ++refused;
        EXPECT_EQ(result.status, 1) << "round " << round << ": " << result.err;
        EXPECT_EQ(result.out,
                  opening + MarkersFor(done) + Report(RunStage::kStoring, AreaName(done)))
            << "round " << round << ": the report for the first area not done";
      }
    }
    for (int area = 0; area < kAreas; ++area) {
      const int passes = PassesOver(area);
      if (passes < 0) {
        ADD_FAILURE() << "round " << round << ": " << AreaName(area)
                      << " holds neither its old content nor one or two passes over it";
      } else {
        ++listings_with[static_cast<std::size_t>(passes)];
      }
    }
    EXPECT_EQ(TemporaryFileUnder(board_.root().string()), "") << "round " << round;
  }
  std::printf("%d rounds of %d runs: %d completed, %d refused a store; listings with no pass %d, "
              "one %d, two %d\n",
              rounds, kRunsAtOnce, completed, refused, listings_with[0], listings_with[1],
              listings_with[2]);
  EXPECT_GT(refused, 0) << "the runs never met";
}

}  // namespace
}  // namespace corvenda::testing
