// End-to-end: a terminal that never answers the question where its cursor
// is, such as a serial line or a minimal emulator. The run must not wait for
// an answer for long, and it still shows its text.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "board.h"

namespace corvenda::testing {
namespace {

constexpr auto kPatience = std::chrono::seconds(30);

TEST(SilentTerminalTest, ARunCompletesWhenTheCursorQueryIsNeverAnswered) {
  Board board;
  board.Write("FLSEARCH.CTL", "A x\r\n");
  board.Write("A/FILES.BBS", "SHORT.ZIP    A short description\r\n");
  int terminal = -1;
  winsize size{25, 80, 0, 0};
  const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(board.root().c_str()) != 0) _exit(125);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(CORVENDA_EXE, CORVENDA_EXE, static_cast<char*>(nullptr));
    _exit(126);
  }
  // Read all it shows, answering nothing, until it closes the terminal.
  std::string shown;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  close(terminal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(shown.rfind("\x1b[6n", 0), 0u) << "the question comes first";
  for (const char* text : {"CorVenda v1.00\u00DF", "Trimming files listings ", " Done"}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace corvenda::testing
