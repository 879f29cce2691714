// Any console bytes, shown through the window writer and straight to the
// console, on a PC screen drawn on a terminal of any size: what reaches the
// terminal holds nothing but the renderer's own sequences, each in its
// place, and text that the terminal only shows: valid UTF-8 without control
// characters on a UTF-8 terminal, bytes outside both control ranges on any
// other.
//
// The input: terminal rows, columns, cursor row and column and a flag byte
// (bit 0: UTF-8), then steps, each a byte naming it and what it takes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "console/console.h"
#include "pc/break_control.h"
#include "pc/console_sink.h"
#include "pc/pc_screen.h"
#include "terminal/terminal_renderer.h"

namespace corvenda {
namespace {

[[noreturn]] void Reject() { __builtin_trap(); }

// Reads the renderer's output and traps on anything it does not make.
class OutputCheck {
 public:
  OutputCheck(std::string_view out, int rows, int columns, bool utf8)
      : out_(out), rows_(rows), columns_(columns), utf8_(utf8) {}

  void Run() {
    while (at_ < out_.size()) {
      const auto byte = static_cast<unsigned char>(out_[at_]);
      if (byte == 0x1b) {
        ++at_;
        Sequence();
      } else if (byte == '\r' || byte == '\n') {
        ++at_;
      } else if (utf8_) {
        Utf8Character();
      } else {
        if (byte < 0x20 || (byte >= 0x7f && byte < 0xa0)) Reject();
        ++at_;
      }
    }
  }

 private:
  int Next() { return at_ < out_.size() ? static_cast<unsigned char>(out_[at_++]) : -1; }
  bool Take(std::string_view bytes) {
    if (out_.substr(at_, bytes.size()) != bytes) return false;
    at_ += bytes.size();
    return true;
  }
  // A decimal number without leading zeros, from `low` to `high`.
  int Number(int low, int high) {
    const std::size_t start = at_;
    long value = 0;
    while (at_ < out_.size() && out_[at_] >= '0' && out_[at_] <= '9') {
      value = value * 10 + (out_[at_++] - '0');
      if (value > 1000000) Reject();
    }
    if (at_ == start || (out_[start] == '0' && at_ - start > 1)) Reject();
    if (value < low || value > high) Reject();
    return static_cast<int>(value);
  }

  // After the ESC: CUP, SGR, DECSTBM, DECSCUSR or DECTCEM, as the writer
  // makes them.
  void Sequence() {
    if (Next() != '[') Reject();
    if (Take("?25h") || Take("?25l") || Take("0 q") || Take("1 q") || Take("3 q") || Take("r")) {
      return;
    }
    if (Take("0")) {
      Rendition();
      return;
    }
    // A place on the terminal, or the rows of a scroll region: at least
    // two, since a region of one row is drawn, never scrolled.
    const int first = Number(1, rows_);
    if (Next() != ';') Reject();
    const int second = Number(1, rows_ > columns_ ? rows_ : columns_);
    const int final_byte = Next();
    if (final_byte == 'H') {
      if (second > columns_) Reject();
    } else if (final_byte == 'r') {
      if (second <= first || second > rows_) Reject();
    } else {
      Reject();
    }
  }

  // SGR, after its leading 0: the colours and renditions of terminal_colours.
  void Rendition() {
    for (;;) {
      const int next = Next();
      if (next == 'm') return;
      if (next != ';') Reject();
      const int code = Number(5, 97);
      const bool known = code == 5 || code == 8 || (code >= 30 && code <= 37) ||
                         (code >= 40 && code <= 47) || (code >= 90 && code <= 97);
      if (!known) Reject();
    }
  }

  // One character in UTF-8, shortest form, neither a control character nor
  // a surrogate.
  void Utf8Character() {
    const int lead = Next();
    int length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      code = static_cast<std::uint32_t>(lead);
    } else if ((lead & 0xe0) == 0xc0) {
      length = 1;
      code = static_cast<std::uint32_t>(lead & 0x1f);
    } else if ((lead & 0xf0) == 0xe0) {
      length = 2;
      code = static_cast<std::uint32_t>(lead & 0x0f);
    } else if ((lead & 0xf8) == 0xf0) {
      length = 3;
      code = static_cast<std::uint32_t>(lead & 0x07);
    } else {
      Reject();
    }
    for (int i = 0; i < length; ++i) {
      const int continuation = Next();
      if (continuation < 0 || (continuation & 0xc0) != 0x80) Reject();
      code = code << 6 | static_cast<std::uint32_t>(continuation & 0x3f);
    }
    constexpr std::uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10ffff) Reject();
    if (code >= 0xd800 && code <= 0xdfff) Reject();
    if (code < 0x20 || (code >= 0x7f && code < 0xa0)) Reject();
  }

  std::string_view out_;
  std::size_t at_ = 0;
  int rows_;
  int columns_;
  bool utf8_;
};

// The screen of the real program on a terminal: its text mode is the one the
// terminal is in.
class TerminalScreen final : public PcScreen {
 public:
  TerminalScreen(TerminalRenderer& renderer, BreakControl& breaks)
      : PcScreen(renderer, breaks, renderer.screen()) {
    SetCursorPosition(renderer.start_cursor());
    renderer.Attach(page());
  }
  void SetStandardTextMode() override {}
};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ == size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string_view Bytes(std::size_t count) {
    if (count > size_ - at_) count = size_ - at_;
    const std::string_view bytes(reinterpret_cast<const char*>(data_) + at_, count);
    at_ += count;
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::optional<std::int16_t> Value(std::uint8_t byte) {
  if (byte == 0xff) return std::nullopt;
  return static_cast<std::int16_t>(byte % 40);
}

}  // namespace
}  // namespace corvenda

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvenda;
  Input input(data, size);
  const ScreenSize terminal{input.Byte(), input.Byte()};
  const ScreenPoint cursor{input.Byte() - 8, input.Byte() - 8};
  const bool utf8 = (input.Byte() & 1) != 0;

  MemorySink out;
  {
    MemoryBreakControl breaks;
    TerminalRenderer renderer(out, terminal, cursor, utf8);
    TerminalScreen screen(renderer, breaks);
    Console console(screen);
    while (!input.Empty()) {
      try {
        switch (input.Byte() % 5) {
          case 0: console.ShowText(Text(input.Bytes(input.Byte()))); break;
          case 1: console.WriteDirect(input.Bytes(input.Byte())); break;
          case 2: {
            const std::int16_t left = input.Byte(), top = input.Byte(), right = input.Byte(),
                               bottom = input.Byte();
            console.SetWindow(left, top, right, bottom);
            break;
          }
          case 3: {
            const auto row = Value(input.Byte()), column = Value(input.Byte());
            const auto visible = Value(input.Byte()), first = Value(input.Byte()),
                       last = Value(input.Byte());
            console.PlaceCursor(row, column, visible, first, last);
            break;
          }
          default: screen.FlushConsoleOutput(); break;
        }
      } catch (const Failure& failure) {
        // Only a cursor out of range is refused; the screen takes any text.
        if (failure.kind() != FailureKind::kIllegalFunctionCall) std::abort();
      }
    }
  }
  OutputCheck(out.bytes(), std::max(terminal.rows, 1), std::max(terminal.columns, 1), utf8).Run();
  return 0;
}
