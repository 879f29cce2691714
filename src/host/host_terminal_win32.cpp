#include "host/host_terminal_win32.h"

#include <algorithm>
#include <array>

#include "host/console_sink_win32.h"

namespace corvenda {
namespace {

bool IsUsable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The renderer places every character itself and sends a line feed only in
// the first column, to scroll, so whether a line feed also returns the
// carriage (DISABLE_NEWLINE_AUTO_RETURN) makes no difference. With wrapping
// off, a character written in the last column of the last row leaves the
// cursor there instead of scrolling the console.
DWORD RunMode(DWORD found) {
  return (found | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &
         ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT);
}

// Output goes out through WriteConsoleW, turned from the renderer's UTF-8
// into UTF-16, rather than as UTF-8 bytes under the console's UTF-8 code
// page: the code page belongs to every program on the console, the shell
// included, and would stay changed should the program not get to put it
// back.
class ConsoleTerminal final : public HostTerminal {
 public:
  ConsoleTerminal(HANDLE console, DWORD found_mode, const CONSOLE_SCREEN_BUFFER_INFO& found)
      : console_(console),
        found_mode_(found_mode),
        found_attributes_(found.wAttributes),
        size_(WindowSize(found)),
        cursor_(CursorInWindow(found)),
        output_(MakeUtf8ConsoleSink(console)) {}

  ~ConsoleTerminal() override {
    output_->Flush();
    SetConsoleTextAttribute(console_, found_attributes_);
    SetConsoleMode(console_, found_mode_);
  }
  ConsoleTerminal(const ConsoleTerminal&) = delete;
  ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

  ScreenSize size() const override { return size_; }
  ScreenPoint cursor() const override { return cursor_; }
  bool utf8() const override { return true; }
  ConsoleSink& output() override { return *output_; }

 private:
  HANDLE console_;
  DWORD found_mode_;
  WORD found_attributes_;
  ScreenSize size_;
  ScreenPoint cursor_;
  std::unique_ptr<ConsoleSink> output_;
};

// DECSC and DECRC: the cursor saved and put back at once.
constexpr std::array<wchar_t, 4> kProbe = {L'\x1b', L'7', L'\x1b', L'8'};
using ProbeCells = std::array<CHAR_INFO, kProbe.size()>;

// `count` cells from `at` on, in its row.
SMALL_RECT CellsFrom(COORD at, int count) {
  return SMALL_RECT{at.X, at.Y, static_cast<SHORT>(at.X + count - 1), at.Y};
}

bool ReadCells(HANDLE console, COORD at, int count, ProbeCells& cells) {
  SMALL_RECT area = CellsFrom(at, count);
  return ReadConsoleOutputW(console, cells.data(), COORD{static_cast<SHORT>(count), 1}, COORD{0, 0},
                            &area) != FALSE;
}

void WriteCells(HANDLE console, COORD at, int count, const ProbeCells& cells) {
  SMALL_RECT area = CellsFrom(at, count);
  WriteConsoleOutputW(console, cells.data(), COORD{static_cast<SHORT>(count), 1}, COORD{0, 0},
                      &area);
}

bool SameCells(const ProbeCells& a, const ProbeCells& b, int count) {
  return std::equal(a.begin(), a.begin() + count, b.begin(), [](CHAR_INFO x, CHAR_INFO y) {
    return x.Char.UnicodeChar == y.Char.UnicodeChar && x.Attributes == y.Attributes;
  });
}

}  // namespace

ScreenSize WindowSize(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  const SMALL_RECT& window = info.srWindow;
  return ScreenSize{std::max(window.Bottom - window.Top + 1, 1),
                      std::max(window.Right - window.Left + 1, 1)};
}

ScreenPoint CursorInWindow(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  const ScreenSize size = WindowSize(info);
  return ScreenPoint{
      std::clamp(info.dwCursorPosition.Y - info.srWindow.Top, 0, size.rows - 1),
      std::clamp(info.dwCursorPosition.X - info.srWindow.Left, 0, size.columns - 1)};
}

std::unique_ptr<HostTerminal> OpenConsoleTerminal(HANDLE console) {
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!IsUsable(console) || !GetConsoleMode(console, &mode) ||
      !GetConsoleScreenBufferInfo(console, &info) || !SetConsoleMode(console, RunMode(mode))) {
    return nullptr;
  }
  return std::make_unique<ConsoleTerminal>(console, mode, info);
}

bool ConsoleActsOnSequences(HANDLE console) {
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (!GetConsoleMode(console, &mode) || !GetConsoleScreenBufferInfo(console, &before)) {
    return false;
  }
  // Shown as characters, the probe takes cells of the cursor's row; with
  // wrapping off it neither reaches the next row nor scrolls.
  const COORD at = before.dwCursorPosition;
  const int count = std::clamp(before.dwSize.X - at.X, 0, static_cast<int>(kProbe.size()));
  ProbeCells found{};
  if (count == 0 || !ReadCells(console, at, count, found) ||
      !SetConsoleMode(console, mode & ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT))) {
    return false;
  }
  DWORD written = 0;
  WriteConsoleW(console, kProbe.data(), static_cast<DWORD>(kProbe.size()), &written, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  ProbeCells now{};
  const bool acted = GetConsoleScreenBufferInfo(console, &after) &&
                     after.dwCursorPosition.X == at.X && after.dwCursorPosition.Y == at.Y &&
                     ReadCells(console, at, count, now) && SameCells(found, now, count);
  if (!acted) {
    WriteCells(console, at, count, found);
    SetConsoleCursorPosition(console, at);
  }
  SetConsoleMode(console, mode);
  return acted;
}

std::unique_ptr<HostTerminal> OpenHostTerminal(StandardStream stream) {
  const HANDLE out =
      GetStdHandle(stream == StandardStream::kError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  auto terminal = OpenConsoleTerminal(out);
  // A console may take the mode and still show the sequences as characters
  // (Wine's does); it is then given the console bytes, as one without the
  // mode is.
  if (terminal && !ConsoleActsOnSequences(out)) return nullptr;
  return terminal;
}

bool StandardOutputShowsScreen() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool StandardStreamsShareTerminal() { return StandardOutputShowsScreen() && StandardErrorIsTerminal(); }

}  // namespace corvenda
