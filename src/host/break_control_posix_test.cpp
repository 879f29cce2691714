/*
 * Checks that the break signals are ignored while checking is off, and get their earlier handlers
 * back when it is turned on or its object is destroyed. The fixture installs Catch first, so a
 * signal that gets through is counted instead of stopping the test run, and TearDown restores what
 * was there before.
 */
#include <signal.h>

#include <gtest/gtest.h>

#include "pc/break_control.h"

namespace corvenda {
namespace {

volatile sig_atomic_t caught = 0;
void Catch(int) {
  caught = caught + 1;
}

// With a null new action, sigaction only reports the current one.
void (*HandlerOf(int signal_number))(int) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler;
}

class HostBreakControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction handler {};
    handler.sa_handler = Catch;
    sigemptyset(&handler.sa_mask);
    for (const int signal_number : {SIGINT, SIGQUIT, SIGTSTP}) {
      sigaction(signal_number, &handler, &before_[Index(signal_number)]);
    }
    caught = 0;
  }
  void TearDown() override {
    for (const int signal_number : {SIGINT, SIGQUIT, SIGTSTP}) {
      sigaction(signal_number, &before_[Index(signal_number)], nullptr);
    }
  }
  static int Index(int signal_number) {
    return signal_number == SIGINT ? 0 : signal_number == SIGQUIT ? 1 : 2;
  }

  struct sigaction before_[3]{};
};

TEST_F(HostBreakControlTest, OffIgnoresTheBreakKeysAndOnPutsThemBack) {
  auto breaks = MakeHostBreakControl();
  EXPECT_TRUE(breaks->Checking());
  breaks->SetChecking(false);
  EXPECT_FALSE(breaks->Checking());
  for (const int signal_number : {SIGINT, SIGQUIT, SIGTSTP}) {
    EXPECT_EQ(HandlerOf(signal_number), SIG_IGN) << signal_number;
    raise(signal_number);
  }
  EXPECT_EQ(caught, 0);

  breaks->SetChecking(true);
  EXPECT_TRUE(breaks->Checking());
  for (const int signal_number : {SIGINT, SIGQUIT, SIGTSTP}) {
    EXPECT_EQ(HandlerOf(signal_number), &Catch) << signal_number;
  }
  // raise returns after the handler has run, so the count can be read at once.
  raise(SIGINT);
  EXPECT_EQ(caught, 1);
}

TEST_F(HostBreakControlTest, EndingTheProgramPutsTheKeysBack) {
  // The temporary dies at the end of this statement, so its destructor has run before the handler
  // is looked up.
  MakeHostBreakControl()->SetChecking(false);
  EXPECT_EQ(HandlerOf(SIGINT), &Catch);
}

}  // namespace
}  // namespace corvenda
