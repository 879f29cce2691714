// A board in a temporary directory and runs of the real corvenda executable
// in it, for the end-to-end tests.
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "run/run_stage.h"

namespace corvenda::testing {

struct RunResult {
  int status = -1;            // exit status, or 128 + signal
  long peak_memory_kib = 0;   // the child's largest resident set (POSIX)
  std::string out;            // every byte written to standard output
  std::string err;
};

#ifndef _WIN32
// Where a run's standard output goes.
enum class Output { kFile, kClosed, kFullDevice, kPipeWithoutReader };
#endif

class Board {
 public:
  Board();
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Writes a file (creating its directories) under the board's root.
  void Write(const std::string& relative, const std::string& bytes) const;
  // A board of one area: FLSEARCH.CTL holds `control`, by default the
  // area's name and CR LF, and `area`/FILES.BBS holds the listing.
  void WriteOneArea(const std::string& area, const std::string& listing) const;
  void WriteOneArea(const std::string& area, const std::string& listing,
                    const std::string& control) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Every file under the root, relative name to content.
  std::map<std::string, std::string> Snapshot() const;

  // The board's root as a control line names it, in lower case: a drive
  // ("c:" on POSIX, where DriveEnvironment makes the root drive C:) or, on
  // Windows, the root's own full name.
  std::string DriveRoot() const;
  // The environment entries a run needs for DriveRoot.
  std::vector<std::string> DriveEnvironment() const;

  // Applies a diff in the board's root as a user would after --diff: the
  // command (by default patch -p0) reads it from a file beside the board.
  // Gives the status of the command as std::system does, 0 when it applied.
  int ApplyDiff(const std::string& diff,
                const std::string& command = "patch -p0 --quiet --binary") const;

  // Runs corvenda in the board's root with these arguments and extra
  // environment entries ("NAME=value"); standard input is the null device
  // and standard output a file.
  RunResult Run(const std::vector<std::string>& args,
                const std::vector<std::string>& environment = {}) const;

#ifndef _WIN32
  // Runs a command line of its own the same way; CORVENDA_EXE in the
  // environment names the executable.
  // Standard output is collected only for Output::kFile.
  RunResult RunCommand(const std::vector<std::string>& argv,
                       const std::vector<std::string>& environment = {},
                       Output output = Output::kFile) const;
  // The same in two steps, for a test that acts on the child meanwhile.
  pid_t Start(const std::vector<std::string>& argv,
              const std::vector<std::string>& environment = {},
              Output output = Output::kFile) const;
  // Waits at most two minutes; a run that takes longer is killed and gives
  // status -1. Runs started together may be waited for in any order.
  RunResult Wait(pid_t child) const;
  // What a started run has written to its standard output so far.
  std::string OutputSoFar(pid_t child) const;
#endif

 private:
  // A new, empty directory for a board.
  static std::filesystem::path MakeRoot();
  // Beside the board, never in it.
  std::filesystem::path OutputPath(const std::string& suffix) const;
#ifndef _WIN32
  // A started run's standard output (".out") or error (".err").
  std::filesystem::path OutputPath(pid_t child, const char* suffix) const;
#endif

  std::filesystem::path root_;
};

// Whether patch(1) can be run here, for the tests that apply a diff. It is
// asked, and the diff applied, through a POSIX shell's command line: a
// Windows build has no patch.
bool HasPatch();

// The lines, each ended by CR LF, as a listing or a control file holds them.
std::string CrLf(const std::vector<std::string>& lines);

// Runs corvenda with `args` and holds it to the refusal of an option: status
// 2, nothing on standard output, the one line "corvenda: " `said` on
// standard error, and every file of the board as it was.
void ExpectRefused(const Board& board, const std::vector<std::string>& args, const std::string& said);

// What the console shows for a completed run over `areas` control lines.
std::string CompletedRunOutput(int areas);
// The number of areas a run's output marks as done.
int MarkersShown(const std::string& output);
// How many of the listings, from the first on, have the size of their new
// content: told without reading them, so that a run can be polled while it
// goes on.
int ListingsStoredSoFar(const Board& board, const std::vector<std::string>& listings,
                        const std::vector<std::string>& new_contents);
// The opening of every trimming run: empty line, banner, heading.
std::string RunOpening();
// The usage screen.
std::string UsageScreen();
// The rows that the usage screen shows, in UTF-8.
std::vector<std::string> UsageRows();
// A problem report for a run stage, with the listing's path as shown.
std::string Report(RunStage run_stage, const std::string& shown_path = "");

}  // namespace corvenda::testing

// In a test that applies a diff, before the steps that need patch(1): where
// it cannot be run, the test is skipped.
#define CORVENDA_SKIP_WITHOUT_PATCH()    \
  if (::corvenda::testing::HasPatch()) { \
  } else                                 \
    GTEST_SKIP() << "no patch here"
