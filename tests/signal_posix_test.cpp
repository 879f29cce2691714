// End-to-end: signals sent to a run in progress. The break keys' signals
// change nothing; a termination signal ends the run once the area in
// progress is stored, with no listing torn and nothing left behind.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "board.h"
#include "large_board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

class SignalTest : public LargeBoardTest {
 protected:
  // Starts a run and waits, polling, until it has stored its first area:
  // by then it has set up its signal handling. (Its output, on a file, comes
  // out at the end.)
  pid_t StartRun() {
    const pid_t run = board_.Start({CORVENDA_EXE});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (AreasStoredSoFar() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return run;
  }

  // The number of areas stored, which must come first in the control file;
  // fails the test for a listing that is neither old nor new.
  int StoredAreas() {
    int stored = 0;
    for (int area = 0; area < kAreas; ++area) {
      const std::string content = board_.Read(AreaName(area) + "/FILES.BBS");
      if (content == new_[area] && stored == area) {
        ++stored;
      } else if (content != old_[area]) {
        ADD_FAILURE() << AreaName(area) << " is neither old nor new, or out of order";
      }
    }
    return stored;
  }
};

TEST_F(SignalTest, BreakKeysChangeNothing) {
  for (int signal_number : {SIGINT, SIGQUIT, SIGTSTP}) {
    for (int area = 0; area < kAreas; ++area)
      board_.Write(AreaName(area) + "/FILES.BBS", old_[area]);
    const pid_t run = StartRun();
    // Again and again while the run has two areas or more to go: once it
    // is over, the program puts the keys back as it found them.
    int sent = 0;
    while (AreasStoredSoFar() < kAreas - 1 && kill(run, signal_number) == 0) {
      ++sent;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(sent, 5) << strsignal(signal_number);
    RunResult result = board_.Wait(run);
    EXPECT_EQ(result.status, 0) << strsignal(signal_number);
    EXPECT_EQ(result.out, CompletedRunOutput(kAreas)) << strsignal(signal_number);
    EXPECT_EQ(StoredAreas(), kAreas) << strsignal(signal_number);
  }
}

TEST_F(SignalTest, TerminationEndsTheRunAfterTheAreaInProgress) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    for (int area = 0; area < kAreas; ++area)
      board_.Write(AreaName(area) + "/FILES.BBS", old_[area]);
    const pid_t run = StartRun();
    kill(run, signal_number);
    RunResult result = board_.Wait(run);
    EXPECT_EQ(result.status, 128 + signal_number) << strsignal(signal_number);
    const int stored = StoredAreas();
    EXPECT_LT(stored, kAreas) << strsignal(signal_number);
    std::string markers;
    for (int area = 0; area < stored; ++area) markers += "\x1b[34mo";
    EXPECT_EQ(result.out,
              RunOpening() + std::string(kAreas, '.') + "\x1b[40D" + markers + "\x1b[0m\r\n")
        << strsignal(signal_number);
    EXPECT_EQ(TemporaryFileUnder(board_.root().string()), "") << strsignal(signal_number);
  }
}

}  // namespace
}  // namespace corvenda::testing
