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
#include <vector>

#include "board.h"

namespace corvenda::testing {
namespace {

constexpr auto kPatience = std::chrono::seconds(30);

struct PtyRun {
  int status = -1;
  // Everything the run wrote to the terminal.
  std::string shown;
};

// Runs the program on a terminal of its own that answers nothing, and reads
// all it shows until it closes the terminal.
PtyRun RunOnSilentTerminal(const Board& board, const std::vector<const char*>& args) {
  PtyRun run;
  int terminal = -1;
  winsize size{25, 80, 0, 0};
  const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0) return run;
  if (child == 0) {
    if (chdir(board.root().c_str()) != 0) _exit(125);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv{const_cast<char*>(CORVENDA_EXE)};
    for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);
    execv(CORVENDA_EXE, argv.data());
    _exit(126);
  }
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    run.shown.append(buffer, static_cast<std::size_t>(got));
  }
  close(terminal);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

TEST(SilentTerminalTest, ARunCompletesWhenTheCursorQueryIsNeverAnswered) {
  Board board;
  board.WriteOneArea("A", "SHORT.ZIP    A short description\r\n", "A x\r\n");
  const PtyRun run = RunOnSilentTerminal(board, {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.shown.rfind("\x1b[6n", 0), 0u) << "the question comes first";
  for (const char* text : {"CorVenda v1.00\u00DF", "Trimming files listings ", " Done"}) {
    EXPECT_NE(run.shown.find(text), std::string::npos) << text;
  }
}

// A quiet run that goes well never touches the terminal, not even to ask
// where its cursor is; one that meets a problem draws the report there.
TEST(SilentTerminalTest, AQuietRunLeavesTheTerminalAloneUnlessAProblemMustBeShown) {
  Board board;
  board.WriteOneArea(
      "A", "LONG.ZIP     a description that runs on well past the sixtieth column of the line\r\n",
      "A x\r\n");
  struct Case {
    std::vector<const char*> args;
    int status;
  };
  // In order: the check and the diff find the change, the run stores it,
  // and the check after it finds none.
  for (const Case& quiet : {Case{{"--check", "-q", "5"}, 1}, Case{{"--diff", "--quiet", "5"}, 1},
                            Case{{"-q", "5"}, 0}, Case{{"--check", "-q", "5"}, 0}}) {
    const PtyRun run = RunOnSilentTerminal(board, quiet.args);
    EXPECT_EQ(run.shown, "") << quiet.args[0] << " " << quiet.args[1];
    EXPECT_EQ(run.status, quiet.status) << quiet.args[0] << " " << quiet.args[1];
  }
  board.Write("FLSEARCH.CTL", "A x\r\nMISSING x\r\n");
  const PtyRun problem = RunOnSilentTerminal(board, {"-q", "5"});
  EXPECT_EQ(problem.status, 1);
  EXPECT_NE(problem.shown.find("Problem: "), std::string::npos) << problem.shown;
  EXPECT_NE(problem.shown.find("MISSING\\FILES.BBS"), std::string::npos) << problem.shown;
}

}  // namespace
}  // namespace corvenda::testing
