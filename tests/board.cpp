#include "board.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace corvenda::testing {
namespace fs = std::filesystem;

namespace {

// The whole file in one read; empty for a file that is not there.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

}  // namespace

Board::Board() {
  std::string pattern = (fs::temp_directory_path() / "corvenda-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

Board::~Board() {
  std::error_code ignored;
  // Restore write permission first, so read-only fixtures can be removed.
  for (auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

void Board::Write(const std::string& relative, const std::string& bytes) const {
  fs::path path = root_ / relative;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Board::Read(const std::string& relative) const { return Slurp(root_ / relative); }

bool Board::Exists(const std::string& relative) const { return fs::exists(root_ / relative); }

std::map<std::string, std::string> Board::Snapshot() const {
  std::map<std::string, std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(root_)) {
    if (entry.is_regular_file()) {
      std::string relative = fs::relative(entry.path(), root_).string();
      files[relative] = Read(relative);
    }
  }
  return files;
}

RunResult Board::Run(const std::vector<std::string>& args,
                     const std::vector<std::string>& environment) const {
  std::vector<std::string> argv{CORVENDA_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, environment);
}

std::string Board::OutputSoFar() const { return Slurp(OutputPath(".out")); }

RunResult Board::RunCommand(const std::vector<std::string>& command,
                            const std::vector<std::string>& environment, Output output) const {
  return Wait(Start(command, environment, output));
}

fs::path Board::OutputPath(const char* suffix) const {
  return root_.parent_path() / (root_.filename().string() + suffix);
}

namespace {

// Standard output of a child as the test asks for it.
int OpenOutput(Output output, const fs::path& file) {
  switch (output) {
    case Output::kFile: return open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    case Output::kFullDevice: return open("/dev/full", O_WRONLY);
    case Output::kClosed: return -2;
    case Output::kPipeWithoutReader: {
      int ends[2];
      if (pipe(ends) != 0) return -1;
      close(ends[0]);
      return ends[1];
    }
  }
  return -1;
}

}  // namespace

pid_t Board::Start(const std::vector<std::string>& command,
                   const std::vector<std::string>& environment, Output output) const {
  const fs::path out_path = OutputPath(".out");
  const fs::path err_path = OutputPath(".err");
  std::ofstream(out_path, std::ios::binary | std::ios::trunc);
  pid_t child = fork();
  if (child == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = OpenOutput(output, out_path);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out == -1 || err < 0 || chdir(root_.c_str()) != 0) _exit(125);
    dup2(in, 0);
    dup2(err, 2);
    if (out == -2) {
      close(1);
    } else {
      dup2(out, 1);
    }
    setenv("CORVENDA_EXE", CORVENDA_EXE, 1);
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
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
    const pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      RunResult hung;
      hung.err = "the run hung and was killed";
      fs::remove(OutputPath(".out"));
      fs::remove(OutputPath(".err"));
      return hung;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peak_memory_kib = usage.ru_maxrss;
  result.out = Slurp(OutputPath(".out"));
  result.err = Slurp(OutputPath(".err"));
  fs::remove(OutputPath(".out"));
  fs::remove(OutputPath(".err"));
  return result;
}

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

std::string CompletedRunOutput(int areas) {
  std::string out = RunOpening() + std::string(static_cast<std::size_t>(areas), '.');
  out += "\x1b[" + std::to_string(areas) + "D";
  for (int i = 0; i < areas; ++i) out += "\x1b[34mo";
  return out + "\x1b[31m Done\x1b[0m\r\n";
}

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

std::string Report(int run_stage, const std::string& shown_path) {
  static const char* const kAdvice[] = {
      "", "Check for existance in current path and correct format",
      "Check for correct path in FLSEARCH.CTL", "It might be over the 1000 entries processing limit",
      "Cannot write processed output back to this area"};
  std::string out = "\n\r\n\r";
  if (run_stage >= 1 && run_stage <= 4) {
    out += run_stage == 1 ? "\x1b[31mProblem: FLSEARCH.CTL\r\n"
                          : "\x1b[31mProblem: " + shown_path + "\\FILES.BBS\r\n";
    out += std::string("\x1b[31m") + kAdvice[run_stage] + "\r\n";
  }
  return out + "\x1b[0m" + UsageScreen();
}

}  // namespace corvenda::testing
