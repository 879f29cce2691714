// Boards and what the program shows; making a board's directory and running
// the program are the host's, in board_posix.cpp and board_win32.cpp.
#include "board.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace corvenda::testing {
namespace fs = std::filesystem;

Board::Board() : root_(MakeRoot()) {}

// The permission changes and the removal take an error code, so a failure in them does not throw
// out of the destructor.
Board::~Board() {
  std::error_code ignored;
  // Restore write permission first, so read-only fixtures can be removed.
  for (auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
    // The add option sets the owner's bits and keeps the others as they are.
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

// Makes the parent directories as needed and replaces a file that is already there. Binary mode
// keeps CR LF and bytes such as 0x1A as given on every host.
void Board::Write(const std::string& relative, const std::string& bytes) const {
  fs::path path = root_ / relative;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void Board::WriteOneArea(const std::string& area, const std::string& listing) const {
  WriteOneArea(area, listing, area + "\r\n");
}

// The control file's text is passed on as it is, so a test can name the area in another way than
// the path that the listing is written to.
void Board::WriteOneArea(const std::string& area, const std::string& listing,
                         const std::string& control) const {
  Write("FLSEARCH.CTL", control);
  Write(area + "/FILES.BBS", listing);
}

// A file that cannot be opened reads as an empty string, just like an empty file; Exists tells the
// two apart.
std::string Board::Read(const std::string& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Board::Exists(const std::string& relative) const { return fs::exists(root_ / relative); }

// Keys are relative paths with forward slashes, the same on every host. Only regular files and
// their bytes count: a new empty directory or a changed time does not make two snapshots differ.
std::map<std::string, std::string> Board::Snapshot() const {
  std::map<std::string, std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(root_)) {
    if (entry.is_regular_file()) {
      std::string relative = fs::relative(entry.path(), root_).generic_string();
      files[relative] = Read(relative);
    }
  }
  return files;
}

int Board::ApplyDiff(const std::string& diff, const std::string& command) const {
  const fs::path diff_file = OutputPath(".diff");
  // The temporary stream closes at the end of this statement, so the whole diff is on disk before
  // the command reads it.
  std::ofstream(diff_file, std::ios::binary) << diff;
  // Run from the root, so that the relative paths in the diff find the board's files.
  const std::string line =
      "cd '" + root_.string() + "' && " + command + " < '" + diff_file.string() + "'";
  const int status = std::system(line.c_str());
  fs::remove(diff_file);
  return status;
}

bool HasPatch() { return std::system("patch --version >/dev/null 2>&1") == 0; }

// Gives a path beside the root, not in it: /tmp/b1 with ".diff" becomes /tmp/b1.diff. Snapshot
// therefore does not see the file, and the destructor does not remove it, so whoever makes it has
// to, as ApplyDiff does.
fs::path Board::OutputPath(const std::string& suffix) const {
  return root_.parent_path() / (root_.filename().string() + suffix);
}

// The last line gets its CR LF too: {"A", "B"} gives "A\r\nB\r\n", and no lines give an empty
// string.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Counts from the front and stops at the first listing whose size is not that of its new contents,
// so listings must be in the order they are stored. Only sizes are compared: new contents must
// differ in length from the old to be told apart, and new_contents needs an item for each listing.
// For a missing file file_size returns the largest value, which ends the count.
int ListingsStoredSoFar(const Board& board, const std::vector<std::string>& listings,
                        const std::vector<std::string>& new_contents) {
  std::size_t stored = 0;
  std::error_code error;
  while (stored < listings.size() &&
         fs::file_size(board.root() / listings[stored], error) == new_contents[stored].size()) {
    ++stored;
  }
  return static_cast<int>(stored);
}

// Counts the colour sequence together with its "o", the form that CompletedRunOutput writes once
// for each area; an "o" in other text is not counted.
int MarkersShown(const std::string& output) {
  int markers = 0;
  for (std::size_t at = output.find("\x1b[34mo"); at != std::string::npos;
       at = output.find("\x1b[34mo", at + 1)) {
    ++markers;
  }
  return markers;
}

std::string RunOpening() {
  return "\r\n\x1b[32mCorVenda v1.00\xE1 by the CorVenda developers\r\n\x1bTrimming files listings ";
}

// For 3 areas: three dots, a move back by 3 columns, then three markers that each cover a dot.
std::string CompletedRunOutput(int areas) {
  std::string out = RunOpening() + std::string(static_cast<std::size_t>(areas), '.');
  out += "\x1b[" + std::to_string(areas) + "D";
  for (int i = 0; i < areas; ++i) out += "\x1b[34mo";
  return out + "\x1b[31m Done\x1b[0m\r\n";
}

// The bytes as sent, colours included. Report ends with this text, so a change here changes every
// expected report too, and UsageRows has to follow it.
std::string UsageScreen() {
  return "\x1b[37;40m\r\n"
         "CorVenda "
         "\x1b[31mv1.00\xE1"
         "\x1b[37m Release 1.00 of 22 December 2026\r\n"
         "\r\n"
         "     CorVenda is a QuickBBS utility that will search your files listings and\r\n"
         "put on a file description on a second line if the definition is too long.\r\n"
         "\r\n"
         "CorVenda is run with one optional parameter:\r\n"
         "\r\n"
         "Corvenda <number of spaces to add on the second line description>\r\n"
         "\r\n"
         "     This parameter is important when you use programs such as TallyMark and\r\n"
         "want the second line of the file description to me moved over x spaces, in\r\n"
         "TallyMark's case the parameter is 5. I would appreciate any ideas or thoughts\r\n"
         "on this utility via netmail.\r\n"
         "\r\n"
         "CorVenda is written and kept by the CorVenda developers.\r\n";
}

// The same text as a screen shows it: no colours, the opening CR LF as an empty first row, and the
// byte 0xE1 as the character U+00DF.
std::vector<std::string> UsageRows() {
  return {
      "",
      "CorVenda v1.00\u00DF Release 1.00 of 22 December 2026",
      "",
      "     CorVenda is a QuickBBS utility that will search your files listings and",
      "put on a file description on a second line if the definition is too long.",
      "",
      "CorVenda is run with one optional parameter:",
      "",
      "Corvenda <number of spaces to add on the second line description>",
      "",
      "     This parameter is important when you use programs such as TallyMark and",
      "want the second line of the file description to me moved over x spaces, in",
      "TallyMark's case the parameter is 5. I would appreciate any ideas or thoughts",
      "on this utility via netmail.",
      "",
      "CorVenda is written and kept by the CorVenda developers.",
  };
}

std::string Report(RunStage run_stage, const std::string& shown_path) {
  // Indexed by the stage's number, so the strings must keep the order of RunStage. The first is
  // never shown, since the start-up stage skips the problem lines.
  static const char* const kAdvice[] = {
      "", "Check for existance in current path and correct format",
      "Check for correct path in FLSEARCH.CTL", "It might be over the 1000 entries processing limit",
      "Cannot write processed output back to this area"};
  std::string out = "\n\r\n\r";
  if (run_stage != RunStage::kStartUp) {
    // A control file problem names that file itself; later stages name the listing, with the
    // backslash added here, so shown_path comes without one.
    out += run_stage == RunStage::kControlFile
               ? "\x1b[31mProblem: FLSEARCH.CTL\r\n"
               : "\x1b[31mProblem: " + shown_path + "\\FILES.BBS\r\n";
    out += std::string("\x1b[31m") + kAdvice[static_cast<int>(run_stage)] + "\r\n";
  }
  return out + "\x1b[0m" + UsageScreen();
}

// `said` is the message without its "corvenda: " prefix and line end. Equal snapshots show that
// the refusal came before any file was changed.
void ExpectRefused(const Board& board, const std::vector<std::string>& args, const std::string& said) {
  const auto before = board.Snapshot();
  const RunResult run = board.Run(args);
  EXPECT_EQ(run.status, 2) << said;
  EXPECT_EQ(run.out, "") << said;
  EXPECT_EQ(run.err, "corvenda: " + said + "\n");
  EXPECT_EQ(board.Snapshot(), before) << said;
}

}  // namespace corvenda::testing
