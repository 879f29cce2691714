// End-to-end: the example lines of the documents, run as they stand.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

// The README's example lines that run corvenda, in the order they stand,
// without their comments.
std::vector<std::string> ReadmeExampleLines() {
  std::ifstream readme(std::string(CORVENDA_SOURCE_DIR) + "/README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) {
    if (!line.starts_with("corvenda ") && !line.starts_with("patch ")) continue;
    if (line.starts_with("corvenda --check -q 5; case")) continue;  // the nightly line, below
    const std::size_t comment = line.find(" #");
    lines.push_back(
        line.substr(0, comment).substr(0, line.substr(0, comment).find_last_not_of(' ') + 1));
  }
  return lines;
}

// Runs a shell line in the board's directory with the built program first
// on the path; gives its exit status.
int RunLine(const Board& board, const std::string& line) {
  const fs::path exe_dir = fs::path(CORVENDA_EXE).parent_path();
  const std::string command = "cd '" + board.root().string() + "' && PATH='" + exe_dir.string() +
                              "':\"$PATH\" bash -c '" + line + "' >out 2>err";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CopySampleBoard(const Board& board) {
  fs::copy(fs::path(CORVENDA_SOURCE_DIR) / "sample/board", board.root(),
           fs::copy_options::recursive);
}

// Each example line of the README runs on the sample board as the README
// says, and its --diff, applied by its patch line, gives what a run stores.
TEST(DocumentsTest, TheReadmesExampleLinesDoWhatTheySay) {
  const std::vector<std::string> lines = ReadmeExampleLines();
  ASSERT_GE(lines.size(), 6u);
  for (const std::string& line : lines) {
    if (line.starts_with("patch ")) continue;
    Board board;
    CopySampleBoard(board);
    EXPECT_LE(RunLine(board, line), 1) << line << ": " << board.Read("err");
    EXPECT_EQ(board.Read("err"), "") << line;
  }
  Board stored, patched;
  CopySampleBoard(stored);
  CopySampleBoard(patched);
  ASSERT_EQ(RunLine(stored, "corvenda 5"), 0);
  if (std::system("patch --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no patch here";
  for (const std::string& line : lines) {
    if (line.starts_with("corvenda --diff") || line.starts_with("patch ")) {
      EXPECT_LE(RunLine(patched, line), 1) << line << ": " << patched.Read("err");
    }
  }
  auto want = stored.Snapshot();
  auto got = patched.Snapshot();
  for (const char* scratch : {"out", "err", "trim.diff"}) {
    want.erase(scratch);
    got.erase(scratch);
  }
  EXPECT_EQ(got, want);
}

// The nightly line of the README, as it stands there, over a copy of the
// sample board: it stores once, prints nothing, and then finds nothing to
// do; on a board with a problem it passes the problem on with status 2.
TEST(DocumentsTest, TheReadmesNightlyLineStoresOnlyAfterACleanCheck) {
  std::ifstream readme(std::string(CORVENDA_SOURCE_DIR) + "/README.md");
  std::string line, nightly;
  while (std::getline(readme, line)) {
    if (line.starts_with("corvenda --check -q 5; case")) nightly = line;
  }
  ASSERT_FALSE(nightly.empty()) << "the README's nightly line";
  const auto run = [&](const Board& board) { return RunLine(board, nightly); };

  Board board;
  fs::copy(fs::path(CORVENDA_SOURCE_DIR) / "sample/board", board.root(),
           fs::copy_options::recursive);
  const auto before = board.Snapshot();
  EXPECT_EQ(run(board), 0);
  EXPECT_EQ(board.Read("out"), "");
  EXPECT_EQ(board.Read("err"), "");
  auto after = board.Snapshot();
  after.erase("out");
  after.erase("err");
  EXPECT_NE(after, before) << "the board was trimmed";
  EXPECT_EQ(run(board), 0);
  EXPECT_EQ(board.Run({"--check", "5"}).status, 0) << "and is as a run leaves it";

  board.Write("FLSEARCH.CTL", "MISSING m\r\n");
  EXPECT_EQ(run(board), 2);
  EXPECT_EQ(board.Read("out"), "");
  EXPECT_NE(board.Read("err").find("corvenda: Problem: MISSING\\FILES.BBS"), std::string::npos);
}

}  // namespace
}  // namespace corvenda::testing
