// End-to-end: runs that run out of memory for good while loading a listing,
// so that the problem report fails too and the fatal notice ends the run. A
// library preloaded into the program makes malloc fail past a budget.
// The notice itself needs no memory; on a terminal its key wait ends with a
// key or with SIGTERM or SIGHUP, and the terminal is the shell's again.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board.h"
#include "sample_listings.h"
#include "terminal_pane.h"

namespace corvenda::testing {
namespace {

// Enough for the start (the C++ runtime's own reserve among it) and the
// control file, not for reading the listing.
const std::string kBudget = "CORVENDA_TEST_ALLOCATION_BUDGET=420000";
const std::string kNoticeStart = "\r\nOut of string space in line No line number in module CORVENDA at address ";
const std::string kWaitLine = "Hit any key to return to system";

#ifdef CORVENDA_ALLOCATION_BUDGET_LIBRARY
const std::string kPreload = std::string("LD_PRELOAD=") + CORVENDA_ALLOCATION_BUDGET_LIBRARY;
#endif

class FatalNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef CORVENDA_ALLOCATION_BUDGET_LIBRARY
    GTEST_SKIP() << "malloc cannot be replaced in this build";
#endif
    board_.WriteOneArea("AREA", listing_);
  }

  void ExpectListingUntouched() {
    EXPECT_EQ(board_.Read("AREA/FILES.BBS"), listing_);
    EXPECT_EQ(TemporaryFileUnder(board_.root().string()), "");
  }

  const std::string listing_ = MakeListing(1000, 500);
  Board board_;
};

TEST_F(FatalNoticeTest, MemoryRunningOutInTheReportEndsInTheNotice) {
#ifdef CORVENDA_ALLOCATION_BUDGET_LIBRARY
  RunResult run = board_.Run({}, {kPreload, kBudget});
  EXPECT_EQ(run.status, 1);
  // The report begins, then its first text that needs memory fails.
  const std::string begun = RunOpening() + ".\x1b[1D\n\r\n\r";
  EXPECT_EQ(run.out.substr(0, begun.size()), begun);
  const std::size_t notice = run.out.find(kNoticeStart);
  ASSERT_NE(notice, std::string::npos) << run.out;
  const std::string position = run.out.substr(notice + kNoticeStart.size());
  EXPECT_EQ(position.size(), 11u) << "the code position, then the line end, and nothing after";
  EXPECT_EQ(position.substr(4, 1), ":");
  EXPECT_EQ(position.substr(9), "\r\n");
  EXPECT_EQ(run.out.find("CorVenda is run with"), std::string::npos) << "no usage screen";
  ExpectListingUntouched();
#endif
}

// The run in a tmux pane, its pid and exit status kept in files.
const char kWrapper[] = R"(stty -g >"$D/mode.before"
( echo $BASHPID >"$D/pid"; exec env "$@" "$CV" )
echo $? >"$D/status"
stty -g >"$D/mode.after"
)";

class FatalNoticeOnATerminalTest : public FatalNoticeTest {
 protected:
  void SetUp() override {
    FatalNoticeTest::SetUp();
    if (IsSkipped()) return;
    if (!TerminalPane::Available()) GTEST_SKIP() << "tmux (or bash) is not installed";
  }

  // Starts the run in a new pane and waits until the notice asks for a key.
  void StartAndWaitForTheKeyWait() {
    pane_.reset();
    pane_.emplace(80, 25, "C.UTF-8", board_.root());
    pane_->WriteFile("r", kWrapper);
#ifdef CORVENDA_ALLOCATION_BUDGET_LIBRARY
    pane_->Type(". \"$D/r\" " + kPreload + " " + kBudget);
#endif
    ASSERT_TRUE(WaitUntil([this] {
      for (const std::string& row : pane_->Rows()) {
        if (row == kWaitLine) return true;
      }
      return false;
    })) << "no key wait on the screen";
  }

  // Waits for the run's exit status; the terminal's mode, cursor and
  // colours are the shell's again.
  int Finish() {
    if (!WaitUntil([this] { return pane_->HasFile("mode.after"); })) {
      ADD_FAILURE() << "the run never ended";
      return -1;
    }
    EXPECT_EQ(pane_->ReadFile("mode.after"), pane_->ReadFile("mode.before")) << "echo and the rest";
    EXPECT_EQ(pane_->Format("#{cursor_flag}"), "1") << "cursor visible";
    const std::vector<std::string> shown = pane_->Rows();
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), kWaitLine) != shown.end())
        << "the shell's prompt comes after the notice, not over it";
    // A key that came after the one the wait took is the shell's.
    pane_->Press("C-u");
    pane_->Type("echo plain");
    EXPECT_TRUE(WaitUntil([this] {
      const std::vector<std::string> rows = pane_->Rows();
      return rows.size() >= 2 && rows[rows.size() - 2] == "plain" && rows.back() == "$";
    })) << "the shell takes keys and shows them again";
    const std::vector<std::vector<int>> colours = Foregrounds(pane_->Rows(true));
    EXPECT_EQ(colours[colours.size() - 2], std::vector<int>(5, 39)) << "in the terminal's colours";
    return std::stoi(pane_->ReadFile("status"));
  }

  std::optional<TerminalPane> pane_;
};

TEST_F(FatalNoticeOnATerminalTest, TheNoticeWaitsForAKey) {
  StartAndWaitForTheKeyWait();
  // The wait begins by throwing away the keys typed so far: a key is
  // pressed again until the run ends.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_FALSE(pane_->HasFile("status")) << "still waiting";
  for (int presses = 0; presses < 20 && !pane_->HasFile("status"); ++presses) {
    pane_->Press("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_EQ(Finish(), 1);
  ExpectListingUntouched();
}

TEST_F(FatalNoticeOnATerminalTest, TerminationEndsTheKeyWait) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    StartAndWaitForTheKeyWait();
    kill(std::stoi(pane_->ReadFile("pid")), signal_number);
    EXPECT_EQ(Finish(), 1) << strsignal(signal_number) << ": the notice's own status";
  }
  ExpectListingUntouched();
}

}  // namespace
}  // namespace corvenda::testing
