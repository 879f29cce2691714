// End-to-end: the example lines of the documents, run as they stand.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "board.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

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
  const fs::path exe_dir = fs::path(CORVENDA_EXE).parent_path();
  const auto run = [&](const Board& board) {
    const std::string command = "cd '" + board.root().string() + "' && PATH='" + exe_dir.string() +
                                "':\"$PATH\" bash -c '" + nightly + "' >out 2>err";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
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
