// End-to-end: the example lines of the documents, run as they stand.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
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

// The example blocks of the man page's EXAMPLES, as a reader types them:
// the lines between .nf and .fi, roff's escapes taken back.
std::vector<std::string> ManPageExampleBlocks() {
  std::ifstream page(std::string(CORVENDA_SOURCE_DIR) + "/docs/corvenda.1");
  std::vector<std::string> blocks;
  bool in_examples = false, in_block = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) in_examples = line == ".SH EXAMPLES";
    if (!in_examples) continue;
    if (line == ".nf") {
      in_block = true;
      blocks.emplace_back();
    } else if (line == ".fi") {
      in_block = false;
    } else if (in_block) {
      std::string typed;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '-' || line[i + 1] == 'e')) {
          typed += line[++i] == '-' ? '-' : '\\';
        } else {
          typed += line[i];
        }
      }
      blocks.back() += typed + "\n";
    }
  }
  return blocks;
}

// `text` with every `from` put as `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Where the man page's drive C: example finds an area of the sample board.
std::string LowerDrivePath(std::string area) {
  for (char& c : area) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "c/bbs/files/" + area + "/FILES.BBS";
}

// The man page's examples, in the order they stand, on copies of the
// sample board put where they name it: the plain run, the control file
// with drive C: and the run that maps it, the nightly event, and the diff
// that patch applies.
TEST(DocumentsTest, TheManPagesExamplesDoWhatTheySay) {
  const std::vector<std::string> blocks = ManPageExampleBlocks();
  ASSERT_EQ(blocks.size(), 5u);
  const auto script = [](const Board& board, const std::string& block) {
    return Replaced(Replaced(block, "/srv/dos/c", (board.root() / "c").string()), "/srv/bbs",
                    board.root().string());
  };
  Board stored;
  CopySampleBoard(stored);
  ASSERT_EQ(stored.Run({"5"}).status, 0);
  auto want = stored.Snapshot();

  Board sample;
  CopySampleBoard(sample);
  // The plain run.
  Board plain;
  CopySampleBoard(plain);
  EXPECT_EQ(RunLine(plain, script(plain, blocks[0])), 0) << plain.Read("err");
  auto got = plain.Snapshot();
  for (const char* scratch : {"out", "err"}) got.erase(scratch);
  EXPECT_EQ(got, want);

  // Drive C: mapped to a directory whose names are in lower case.
  Board drive;
  drive.Write("FLSEARCH.CTL", Replaced(blocks[1], "\n", "\r\n"));
  for (const std::string area : {"UTILS", "GAMES"}) {
    drive.Write(LowerDrivePath(area), sample.Read("AREAS/" + area + "/FILES.BBS"));
  }
  EXPECT_EQ(RunLine(drive, script(drive, blocks[2])), 0) << drive.Read("err");
  for (const std::string area : {"UTILS", "GAMES"}) {
    EXPECT_EQ(drive.Read(LowerDrivePath(area)), stored.Read("AREAS/" + area + "/FILES.BBS"))
        << area;
    EXPECT_NE(drive.Read(LowerDrivePath(area)), sample.Read("AREAS/" + area + "/FILES.BBS"))
        << area;
  }

  // The nightly event: silent, and the board as a run leaves it.
  Board nightly;
  CopySampleBoard(nightly);
  EXPECT_EQ(RunLine(nightly, script(nightly, blocks[3])), 0);
  EXPECT_EQ(nightly.Read("out") + nightly.Read("err"), "");
  got = nightly.Snapshot();
  got.erase("out");
  got.erase("err");
  EXPECT_EQ(got, want);

  // The diff, applied by patch.
  if (std::system("patch --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no patch here";
  Board patched;
  CopySampleBoard(patched);
  EXPECT_EQ(RunLine(patched, script(patched, blocks[4])), 0) << patched.Read("err");
  got = patched.Snapshot();
  for (const char* scratch : {"out", "err", "trim.diff"}) got.erase(scratch);
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace corvenda::testing
