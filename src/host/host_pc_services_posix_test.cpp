/*
 * Puts a pipe in place of standard output and checks that the PC services pass console bytes
 * through unchanged and hold them until they are destroyed. The pipe must be in place before the
 * services are first used, because that is when they are really made.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/host_pc_services.h"

namespace corvenda {
namespace {

// Standard output turned into a pipe for as long as this lives.
class CapturedStandardOutput {
 public:
  CapturedStandardOutput() {
    EXPECT_EQ(pipe(pipe_), 0);
    fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
    // Text still held by stdio must reach the real output before the descriptor is redirected.
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    dup2(pipe_[1], STDOUT_FILENO);
  }
  ~CapturedStandardOutput() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    close(pipe_[0]);
    close(pipe_[1]);
  }
  std::string Drain() {
    std::string out;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipe_[0], buffer, sizeof buffer)) > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }

 private:
  int pipe_[2] = {-1, -1};
  int saved_ = -1;
};

TEST(HostPcServicesTest, IsTheStandardScreenWithConsoleBytesOnStandardOutput) {
  CapturedStandardOutput output;
  const std::string bytes = "\x1b[32mCorVenda\r\n\x1b[0m\xE1\x1bT";
  {
    auto pc = MakeHostPcServices();
    EXPECT_EQ(pc->ReadVideoState(), kStandardTextMode);
    EXPECT_TRUE(pc->BreakChecking());
    for (const char byte : bytes) pc->ConsoleOutput(static_cast<std::uint8_t>(byte));
    // Neither this character nor the 0xFF after it reaches the pipe; the last comparison has no
    // room for them.
    pc->Teletype('x');
    pc->ConsoleOutput(0xFF);
    pc->FlushConsoleOutput();
    EXPECT_EQ(output.Drain(), "") << "a pipe gets large writes, not one per text";
    pc->ConsoleOutput('!');
  }
  // Leaving the inner scope destroyed the services, and their sink wrote out what it held.
  EXPECT_EQ(output.Drain(), bytes + "!");
}

}  // namespace
}  // namespace corvenda
