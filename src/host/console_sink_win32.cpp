#include "host/console_sink_win32.h"
#include "host/host_error.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "host/cp437_win32.h"
#include "pc/ansi_interpreter.h"

namespace corvenda {
namespace {

// Console text comes one byte per call; this much is gathered before the
// bytes are written out.
constexpr std::size_t kBufferSize = 64 * 1024;

class BufferedSink : public ConsoleSink {
 public:
  BufferedSink() { buffer_.reserve(kBufferSize); }

  void Write(std::string_view bytes) override {
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) Flush();
  }

  void Flush() override {
    if (buffer_.empty()) return;
    Send(buffer_);
    buffer_.clear();
  }

 protected:
  // Output problems are not the run's concern: what cannot be written is
  // dropped.
  virtual void Send(std::string_view bytes) = 0;

 private:
  std::string buffer_;
};

class FileSink final : public BufferedSink {
 public:
  explicit FileSink(HANDLE out) : out_(out) {}
  ~FileSink() override { Flush(); }

  std::optional<FailureKind> WriteFailure() const override { return failure_; }

 private:
  // After a failed write the output is gone: nothing more is tried.
  void Send(std::string_view bytes) override {
    while (!bytes.empty() && !failure_) {
      DWORD written = 0;
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      if (!WriteFile(out_, bytes.data(), size, &written, nullptr) || written == 0) {
        failure_ = KindOfHostError(static_cast<int>(GetLastError()));
        return;
      }
      bytes.remove_prefix(written);
    }
  }

  HANDLE out_;
  std::optional<FailureKind> failure_;
};

void WriteCharacters(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
    if (!WriteConsoleW(console, text.data(), size, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

std::wstring WideFromUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 30));
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  const int converted = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, text.data(), size);
  text.resize(static_cast<std::size_t>(std::max(converted, 0)));
  return text;
}

// Text that is UTF-8 already. A write holds whole characters and the buffer
// goes out only between writes, so no character is ever split.
class Utf8ConsoleSink final : public BufferedSink {
 public:
  explicit Utf8ConsoleSink(HANDLE console) : console_(console) {}
  ~Utf8ConsoleSink() override { Flush(); }

 private:
  void Send(std::string_view bytes) override { WriteCharacters(console_, WideFromUtf8(bytes)); }

  HANDLE console_;
};

// A Windows console window as the screen of the ANSI interpreter. The
// console wraps, scrolls and keeps the cursor itself; the interpreter asks
// for the rest.
class ConsoleWindowScreen final : public AnsiScreen {
 public:
  explicit ConsoleWindowScreen(HANDLE console) : console_(console) {}

  ScreenSize Size() override {
    const SMALL_RECT window = Info().srWindow;
    return {window.Bottom - window.Top + 1, window.Right - window.Left + 1};
  }
  ScreenPoint Cursor() override {
    const CONSOLE_SCREEN_BUFFER_INFO info = Info();
    return {info.dwCursorPosition.Y - info.srWindow.Top,
            info.dwCursorPosition.X - info.srWindow.Left};
  }
  void SetCursor(ScreenPoint place) override {
    SetConsoleCursorPosition(console_, ToBuffer(place));
  }
  void SetAttribute(std::uint8_t attribute) override {
    attribute_ = attribute;
    SetConsoleTextAttribute(console_, attribute);
  }
  void Write(std::string_view characters) override {
    WriteCharacters(console_, WideFromCp437(characters));
  }
  // The console's own line feed scrolls its buffer and window as it always
  // does; it also returns the cursor to the first column, where the
  // interpreter keeps the column.
  void LineFeed() override {
    const int column = Cursor().column;
    WriteCharacters(console_, L"\n");
    SetCursor(ScreenPoint{Cursor().row, column});
  }
  void ClearScreen() override {
    const ScreenSize size = Size();
    Blank(ScreenPoint{}, size.rows * size.columns);
  }
  void ClearToEndOfLine() override {
    const ScreenPoint cursor = Cursor();
    Blank(cursor, Size().columns - cursor.column);
  }

 private:
  CONSOLE_SCREEN_BUFFER_INFO Info() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console_, &info)) {
      info.srWindow = SMALL_RECT{0, 0, 79, 24};
    }
    return info;
  }
  COORD ToBuffer(ScreenPoint place) {
    const SMALL_RECT window = Info().srWindow;
    return COORD{static_cast<SHORT>(window.Left + place.column),
                 static_cast<SHORT>(window.Top + place.row)};
  }
  // Blanks `count` cells in the current attribute, from `from` on in
  // reading order.
  void Blank(ScreenPoint from, int count) {
    if (count <= 0) return;
    DWORD done = 0;
    const COORD start = ToBuffer(from);
    FillConsoleOutputCharacterW(console_, L' ', static_cast<DWORD>(count), start, &done);
    FillConsoleOutputAttribute(console_, attribute_, static_cast<DWORD>(count), start, &done);
  }

  HANDLE console_;
  std::uint8_t attribute_ = AnsiRendition().attribute();
};

// The console is given text only and the sequences are acted on here.
class TextConsoleSink final : public BufferedSink {
 public:
  explicit TextConsoleSink(HANDLE console) : screen_(console) {}
  ~TextConsoleSink() override { Flush(); }

 private:
  void Send(std::string_view bytes) override { interpreter_.Put(bytes); }

  ConsoleWindowScreen screen_;
  AnsiInterpreter interpreter_{screen_};
};

bool IsUsable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

std::unique_ptr<ConsoleSink> MakeHandleSink(HANDLE out) {
  DWORD mode = 0;
  if (!IsUsable(out) || !GetConsoleMode(out, &mode)) return std::make_unique<FileSink>(out);
  return std::make_unique<TextConsoleSink>(out);
}

std::unique_ptr<ConsoleSink> MakeUtf8ConsoleSink(HANDLE console) {
  return std::make_unique<Utf8ConsoleSink>(console);
}

std::unique_ptr<ConsoleSink> MakeStandardOutputSink() {
  return MakeHandleSink(GetStdHandle(STD_OUTPUT_HANDLE));
}

// A reader that went away is a failed write here, as any other.
std::unique_ptr<ConsoleSink> MakeReportSink() {
  return MakeStandardOutputSink();
}

std::unique_ptr<ConsoleSink> MakeStandardErrorSink() {
  return MakeHandleSink(GetStdHandle(STD_ERROR_HANDLE));
}

}  // namespace corvenda
