/*
 * Raises real signals in the test process to check that the first one is remembered and that the
 * replaced handlers come back.
 */
#include <signal.h>

#include <gtest/gtest.h>

#include "host/stop_request.h"

namespace corvenda {
namespace {

void (*HandlerOf(int signal_number))(int) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler;
}

void Ignored(int) {}

TEST(HostStopRequestTest, RemembersTheFirstTerminationSignal) {
  auto stop = MakeHostStopRequest();
  EXPECT_EQ(stop->Signal(), 0);
  // raise returns only after the handler has run, so the result can be checked at once.
  raise(SIGHUP);
  EXPECT_EQ(stop->Signal(), SIGHUP);
  raise(SIGTERM);
  EXPECT_EQ(stop->Signal(), SIGHUP);
}

TEST(HostStopRequestTest, PutsBackWhatItFound) {
  // A handler other than the default tells a true restore from a mere reset to SIG_DFL.
  signal(SIGTERM, Ignored);
  signal(SIGHUP, SIG_IGN);
  {
    auto stop = MakeHostStopRequest();
    EXPECT_NE(HandlerOf(SIGTERM), Ignored);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN) << "ignored at start, as under nohup";
    raise(SIGHUP);
    EXPECT_EQ(stop->Signal(), 0);
  }
  EXPECT_EQ(HandlerOf(SIGTERM), Ignored);
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace corvenda
