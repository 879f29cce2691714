#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "host/keyboard.h"
#include "host/stop_request_posix.h"

namespace corvenda {
namespace {

class TerminalKeyboard final : public Keyboard {
 public:
  bool ConsoleIsInteractive() override { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

  void WaitForKey() override {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
      // The pause lets a key still bouncing from the failed run arrive, so
      // the discard below takes it too.
      timespec pause{0, 250'000'000};
      nanosleep(&pause, nullptr);
      tcflush(STDIN_FILENO, TCIFLUSH);
      // SIGTERM or SIGHUP ends the wait as it would end a run: nobody is
      // there to press the key.
      if (WaitForInputOrStop(STDIN_FILENO)) {
        char key = 0;
        while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
        }
      }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  }
};

}  // namespace

std::unique_ptr<Keyboard> MakeHostKeyboard() { return std::make_unique<TerminalKeyboard>(); }

}  // namespace corvenda
