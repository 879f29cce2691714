/*
 * Drives a shell in a tmux pane by running one short tmux command for each action, all reaching
 * the same server through a socket in the pane's temporary directory. The constructor makes that
 * directory, starts the server and waits for the prompt; the destructor undoes both. Nothing
 * announces that the screen has changed, so callers poll with WaitUntil. Foregrounds works only on
 * captured text and needs no pane.
 */
#include "terminal_pane.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr auto kPatience = std::chrono::seconds(30);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// The status is the program's exit code, 127 when it could not be started, or 128 when it did not
// exit normally.
struct CommandResult {
  int status = -1;
  std::string out;
};

// Runs a program found on PATH with its standard output collected. A tmux
// server started by it inherits that output, so a command that may start
// one must not be collected: its output would never end.
CommandResult RunCommand(const std::vector<std::string>& argv, bool collect = true) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    // Without `collect`, no copy of the pipe's write end outlives the closes below, so the
    // parent's read loop ends even while a server started here lives on.
    dup2(collect ? out[1] : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Leaves without the exit handlers and buffered output that the child copied from the test
    // process.
    _exit(127);
  }
  // The parent's own write end must go too, or the read loop would never see the end.
  close(out[1]);
  CommandResult result;
  char buffer[4096];
  ssize_t got;
  // Reads to the end before waiting: a child blocked on a full pipe would never exit.
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
    result.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

bool TerminalPane::Available() {
  return RunCommand({"tmux", "-V"}).status == 0 && RunCommand({"bash", "-c", "exit 0"}).status == 0;
}

TerminalPane::TerminalPane(int columns, int rows, const std::string& locale,
                           const fs::path& directory) {
  // Not const, because mkdtemp writes the real name over the six X's in place.
  std::string pattern = (fs::temp_directory_path() / "corvenda-pane-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  socket_ = (dir_ / "tmux").string();
  // The empty configuration and `env -i` keep the user's settings out of the pane. This command
  // starts the server, so its output is not collected.
  RunCommand({"tmux",
              "-S",
              socket_,
              "-f",
              "/dev/null",
              "new-session",
              "-d",
              "-x",
              std::to_string(columns),
              "-y",
              std::to_string(rows),
              "-c",
              directory.string(),
              "--",
              "env",
              "-i",
              "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
              "HOME=" + dir_.string(),
              "LANG=" + locale,
              "LC_ALL=" + locale,
              "PS1=$ ",
              std::string("CV=") + CORVENDA_EXE,
              "D=" + dir_.string(),
              "bash",
              "--norc",
              "--noprofile",
              "--noediting",
              "-i"},
             false);
  // Applications may set tmux's paste buffers, so that a leak shows.
  Tmux({"set-option", "-g", "set-clipboard", "on"});
  if (!WaitUntil([this] { return Rows() == std::vector<std::string>{"$"}; })) {
    throw std::runtime_error("the shell in the pane never showed its prompt");
  }
}

TerminalPane::~TerminalPane() {
  // The server goes first, since its socket and the shell's home are in the directory removed
  // next.
  Tmux({"kill-server"});
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void TerminalPane::WriteFile(const std::string& name, const std::string& bytes) const {
  // The temporary stream closes at the end of the statement, so the shell can read the whole file
  // once this returns.
  std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

bool TerminalPane::HasFile(const std::string& name) const {
  return fs::exists(dir_ / name);
}

std::string TerminalPane::ReadFile(const std::string& name) const {
  // A missing file reads as empty; HasFile tells the two apart.
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void TerminalPane::Type(const std::string& line) {
  // With -l the text is sent literally, even if it spells a key name; Enter needs a command
  // without it.
  Tmux({"send-keys", "-l", line});
  Tmux({"send-keys", "Enter"});
}

void TerminalPane::Press(const std::string& keys) {
  Tmux({"send-keys", keys});
}

void TerminalPane::CopyOutputTo(const fs::path& file) {
  Tmux({"pipe-pane", "-o", "cat >'" + file.string() + "'"});
}

std::vector<std::string> TerminalPane::Rows(bool colours) {
  // Only blank rows at the bottom are dropped, so an index here is still the row's number on the
  // screen and can be compared with cursor_y.
  std::vector<std::string> rows =
      Lines(Tmux(colours ? std::vector<std::string>{"capture-pane", "-p", "-e"}
                         : std::vector<std::string>{"capture-pane", "-p"}));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::vector<std::string> TerminalPane::Transcript() {
  std::vector<std::string> rows = Lines(Tmux({"capture-pane", "-p", "-S", "-"}));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string TerminalPane::Format(const std::string& format) {
  std::string value = Tmux({"display-message", "-p", format});
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::string TerminalPane::PasteBuffers() {
  return Tmux({"list-buffers"});
}

std::string TerminalPane::Tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"tmux", "-S", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The status is dropped, so a tmux command that fails without output looks like an empty answer.
  return RunCommand(argv).out;
}

namespace {

constexpr int kDefaultForeground = 39;

// Applies the SGR parameters of one sequence to the foreground colour.
int Apply(const std::string& parameters, int foreground) {
  std::istringstream in(parameters);
  std::vector<int> codes;
  for (std::string code; std::getline(in, code, ';');)
    codes.push_back(code.empty() ? 0 : std::stoi(code));
  // A sequence with no parameters is a reset, the same as 0.
  if (codes.empty()) codes.push_back(0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0 || code == 39) {
      foreground = kDefaultForeground;
    } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
      foreground = code;
    } else if (code == 38 || code == 48) {
      // Steps over the operands so that they are not read as codes: in 38;5;34 the 34 is a palette
      // index, not blue. The foreground stays as it was.
      i += i + 1 < codes.size() && codes[i + 1] == 5 ? 2 : 4;  // 256 colours or RGB
    }
  }
  return foreground;
}

}  // namespace

std::vector<std::vector<int>> Foregrounds(const std::vector<std::string>& coloured_rows) {
  std::vector<std::vector<int>> result;
  int foreground = kDefaultForeground;
  for (const std::string& row : coloured_rows) {
    std::vector<int>& colours = result.emplace_back();
    for (std::size_t at = 0; at < row.size(); ++at) {
      if (row[at] == '\x1b' && at + 1 < row.size() && row[at + 1] == '[') {
        // Rows must hold no escape sequences but SGR, which end in m. For ESC[34m at 0, `end` is 4
        // and the parameters are the two characters from 2.
        const std::size_t end = row.find('m', at);
        foreground = Apply(row.substr(at + 2, end - at - 2), foreground);
        at = end;
      } else if ((static_cast<unsigned char>(row[at]) & 0xC0) != 0x80) {
        colours.push_back(foreground);  // one per character, not per UTF-8 byte
      }
    }
  }
  return result;
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // The condition is tested before the clock, so one that already holds returns at once, and it
  // gets a last test after the final sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

}  // namespace corvenda::testing
