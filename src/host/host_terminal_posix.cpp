#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "host/console_sink_posix.h"
#include "host/host_terminal.h"
#include "host/unique_handle_posix.h"
#include "terminal/cursor_report.h"

namespace corvenda {
namespace {

// A terminal answers a cursor position query at once; one that has not
// answered by then is taken not to answer at all.
constexpr std::chrono::milliseconds kQueryTimeout{150};
constexpr std::size_t kMaxAnswerBytes = 256;

// The terminal of the stream itself, open for reading its answers.
UniqueFd OpenTerminalOf(int stream) {
  char name[256];
  if (ttyname_r(stream, name, sizeof name) == 0) {
    UniqueFd fd(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (fd.valid()) return fd;
  }
  return UniqueFd(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
}

ScreenSize SizeOf(int fd) {
  winsize size{};
  ScreenSize result;
  if (ioctl(fd, TIOCGWINSZ, &size) == 0) {
    if (size.ws_row > 0) result.rows = size.ws_row;
    if (size.ws_col > 0) result.columns = size.ws_col;
  }
  return result;
}

bool NamesUtf8(const char* name) {
  return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "UTF8") == 0;
}

// A locale that names UTF-8 but is not installed cannot be loaded; its name
// still tells what the terminal takes.
bool LocaleNameSaysUtf8() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string name(value);
    for (const char* spelling : {".UTF-8", ".utf-8", ".UTF8", ".utf8"}) {
      if (name.find(spelling) != std::string::npos) return true;
    }
    return false;
  }
  return false;
}

bool LocaleIsUtf8() {
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return LocaleNameSaysUtf8();
  const bool utf8 = NamesUtf8(nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  return utf8;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Asks where the cursor is and waits a little for the answer. The terminal
// must be in a mode that passes the answer on at once and does not echo it.
std::optional<ScreenPoint> AskCursorPosition(int fd) {
  if (!WriteAll(fd, kCursorPositionQuery)) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + kQueryTimeout;
  std::string answer;
  while (answer.size() < kMaxAnswerBytes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char buffer[64];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
    if (auto position = FindCursorReport(answer)) return position;
  }
  return std::nullopt;
}

class PosixTerminal final : public HostTerminal {
 public:
  explicit PosixTerminal(int stream)
      : tty_(OpenTerminalOf(stream)), output_(MakeDescriptorSink(stream)) {
    size_ = SizeOf(tty_.valid() ? tty_.get() : stream);
    cursor_ = ScreenPoint{size_.rows - 1, 0};
    utf8_ = LocaleIsUtf8();
    // A program in the background may neither change the terminal's mode
    // nor read from it; it keeps to the defaults.
    if (tty_.valid() && tcgetpgrp(tty_.get()) == getpgrp() && tcgetattr(tty_.get(), &found_) == 0) {
      mode_changed_ = true;
      Prepare();
    }
  }

  ~PosixTerminal() override {
    output_->Flush();
    if (!mode_changed_) return;
    // An answer that came too late would reach the shell as typed keys.
    tcsetattr(tty_.get(), answered_ ? TCSADRAIN : TCSAFLUSH, &found_);
  }
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  ScreenSize size() const override { return size_; }
  ScreenPoint cursor() const override { return cursor_; }
  bool utf8() const override { return utf8_; }
  ConsoleSink& output() override { return *output_; }

 private:
  // For the run: typed keys are not echoed, since the echo would move the
  // cursor behind the renderer's back; the break keys do not flush output
  // that is still on its way; Ctrl-S does not pause the run.
  void Prepare() {
    termios run = found_;
    run.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
    run.c_lflag |= NOFLSH;
    run.c_iflag &= static_cast<tcflag_t>(~IXON);
    termios query = run;
    query.c_lflag &= static_cast<tcflag_t>(~ICANON);
    query.c_cc[VMIN] = 0;
    query.c_cc[VTIME] = 0;
    if (tcsetattr(tty_.get(), TCSANOW, &query) == 0) {
      if (auto position = AskCursorPosition(tty_.get())) {
        answered_ = true;
        cursor_ = ScreenPoint{std::min(position->row, size_.rows - 1),
                                   std::min(position->column, size_.columns - 1)};
      }
    }
    tcsetattr(tty_.get(), TCSANOW, &run);
  }

  UniqueFd tty_;
  std::unique_ptr<ConsoleSink> output_;
  ScreenSize size_;
  ScreenPoint cursor_;
  bool utf8_ = false;
  termios found_{};
  bool mode_changed_ = false;
  bool answered_ = false;
};

}  // namespace

std::unique_ptr<HostTerminal> OpenHostTerminal(StandardStream stream) {
  const int fd = stream == StandardStream::kError ? STDERR_FILENO : STDOUT_FILENO;
  if (!isatty(fd)) return nullptr;
  return std::make_unique<PosixTerminal>(fd);
}

bool StandardOutputShowsScreen() { return isatty(STDOUT_FILENO) != 0; }

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) != 0;
}

bool StandardStreamsShareTerminal() {
  struct stat output {}, error {};
  return isatty(STDOUT_FILENO) != 0 && isatty(STDERR_FILENO) != 0 &&
         fstat(STDOUT_FILENO, &output) == 0 && fstat(STDERR_FILENO, &error) == 0 &&
         output.st_rdev == error.st_rdev;
}

}  // namespace corvenda
