// Boards and runs of the program on a POSIX host.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "board.h"

namespace corvenda::testing {
namespace fs = std::filesystem;
namespace {

// The whole file in one read; empty for a file that is not there.
std::string Slurp(const fs::path& path) {
  // A stream that did not open has no bytes to insert, so the result stays empty. Wait relies on
  // this, as only a run with Output::kFile creates an .out file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

}  // namespace

fs::path Board::MakeRoot() {
  // mkdtemp makes the directory and writes its name over the six X's, so the string must be
  // writable and holds the real path afterwards.
  std::string pattern = (fs::temp_directory_path() / "corvenda-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string Board::DriveRoot() const {
  return "c:";
}

std::vector<std::string> Board::DriveEnvironment() const {
  // Gives the board's directory for the drive that DriveRoot names. Run does not add this entry
  // itself; a test passes it in `environment`.
  return {"CORVENDA_DRIVE_C=" + root_.string()};
}

RunResult Board::Run(const std::vector<std::string>& args,
                     const std::vector<std::string>& environment) const {
  std::vector<std::string> argv{CORVENDA_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, environment);
}

fs::path Board::OutputPath(pid_t child, const char* suffix) const {
  return OutputPath("." + std::to_string(child) + suffix);
}

// Works between Start and Wait. Once Wait has returned the file is removed and this gives an empty
// text.
std::string Board::OutputSoFar(pid_t child) const { return Slurp(OutputPath(child, ".out")); }

RunResult Board::RunCommand(const std::vector<std::string>& command,
                            const std::vector<std::string>& environment, Output output) const {
  return Wait(Start(command, environment, output));
}

namespace {

// Standard output of a child as the test asks for it.
int OpenOutput(Output output, const fs::path& file) {
  // Runs in the child. -1 is a failure, while -2 asks Start to leave descriptor 1 closed, so the
  // two must stay apart.
  switch (output) {
    case Output::kFile: return open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    case Output::kFullDevice: return open("/dev/full", O_WRONLY);
    case Output::kClosed: return -2;
    case Output::kPipeWithoutReader: {
      int ends[2];
      if (pipe(ends) != 0) return -1;
      // With no reader left, the program's first write raises SIGPIPE, or fails with EPIPE where
      // that signal is ignored.
      close(ends[0]);
      return ends[1];
    }
  }
  return -1;
}

}  // namespace

pid_t Board::Start(const std::vector<std::string>& command,
                   const std::vector<std::string>& environment, Output output) const {
  pid_t child = fork();
  if (child == 0) {
    // Named by the child's own pid, so that runs started together keep
    // their output apart.
    const fs::path out_path = OutputPath(getpid(), ".out");
    const fs::path err_path = OutputPath(getpid(), ".err");
    int in = open("/dev/null", O_RDONLY);
    int out = OpenOutput(output, out_path);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 125 tells a failed preparation from the 126 of a failed exec. _exit leaves the buffers and
    // exit handlers copied from the test process alone.
    if (in < 0 || out == -1 || err < 0 || chdir(root_.c_str()) != 0) _exit(125);
    dup2(in, 0);
    dup2(err, 2);
    if (out == -2) {
      close(1);
    } else {
      dup2(out, 1);
    }
    setenv("CORVENDA_EXE", CORVENDA_EXE, 1);
    // putenv keeps the pointer and copies nothing, so the strings must live until execvp; the
    // caller's vector does. An entry for CORVENDA_EXE replaces the value set above.
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Returns only on failure. A command without a slash is looked up in PATH.
    execvp(argv[0], argv.data());
    _exit(126);
  }
  return child;
}

RunResult Board::Wait(pid_t child) const {
  // A run that has not ended in this long hangs; it is killed and the
  // result says so.
  constexpr auto kPatience = std::chrono::minutes(2);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  rusage usage{};
  for (;;) {
    // WNOHANG makes this return 0 while the child runs, hence the short sleep below. wait4 also
    // gives the usage of this one child, not a figure over all children so far.
    const pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Blocks until the killed child is gone, so that no zombie stays and the output files are
      // removed after its last write.
      wait4(child, &status, 0, &usage);
      RunResult hung;
      hung.err = "the run hung and was killed";
      fs::remove(OutputPath(child, ".out"));
      fs::remove(OutputPath(child, ".err"));
      return hung;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  RunResult result;
  // A run ended by a signal gets 128 plus its number, as in a shell: SIGPIPE, 13, gives 141.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peak_memory_kib = usage.ru_maxrss;
  result.out = Slurp(OutputPath(child, ".out"));
  result.err = Slurp(OutputPath(child, ".err"));
  fs::remove(OutputPath(child, ".out"));
  fs::remove(OutputPath(child, ".err"));
  return result;
}

}  // namespace corvenda::testing
