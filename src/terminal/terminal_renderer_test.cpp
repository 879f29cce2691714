#include "terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "pc/pc_screen.h"
#include "pc/screen_testing.h"

namespace corvenda {
namespace {

// A PC screen drawn on a terminal whose bytes are kept.
class Rendered {
 public:
  explicit Rendered(bool utf8, ScreenSize size = {25, 80}, ScreenPoint cursor = {})
      : renderer_(std::in_place, out_, size, cursor, utf8),
        screen_(*renderer_, breaks_, renderer_->screen()) {
    screen_.SetCursorPosition(renderer_->start_cursor());
    renderer_->Attach(screen_.page());
  }

  PcScreen& screen() { return screen_; }
  const MemorySink& out() const { return out_; }
  void Show(std::string_view bytes) {
    for (const char byte : bytes) screen_.ConsoleOutput(static_cast<std::uint8_t>(byte));
    screen_.FlushConsoleOutput();
  }
  void End() { renderer_.reset(); }

 private:
  MemorySink out_;
  MemoryBreakControl breaks_;
  std::optional<TerminalRenderer> renderer_;
  PcScreen screen_;
};

class TerminalRendererTest : public ::testing::TestWithParam<bool> {};

// Every byte there is, and sequences that other terminals would act on
// (a title, the clipboard, a character set switch), go through the console.
// The terminal gets only the renderer's own sequences: ESC always starts a
// control sequence (ESC "["), and the only other control is the line feed
// that scrolls.
TEST_P(TerminalRendererTest, ProgramBytesNeverReachTheTerminal) {
  Rendered rendered(GetParam());
  std::string bytes =
      "\x1b]0;title\x07\x1b]52;c;eA==\x07\x1bP+q\x1b\\\x0e\x9b"
      "2J\x1b"
      "c";
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  rendered.Show(bytes);
  const std::string& out = rendered.out().bytes();
  for (std::size_t at = 0; at < out.size(); ++at) {
    const auto byte = static_cast<unsigned char>(out[at]);
    if (byte == 0x1b) {
      EXPECT_EQ(out.substr(at + 1, 1), "[") << "at " << at;
    } else {
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << int{byte} << " at " << at;
    }
    if (!GetParam()) {
      EXPECT_FALSE(byte >= 0x80 && byte < 0xA0) << int{byte} << " at " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Charsets, TerminalRendererTest, ::testing::Values(true, false),
                         [](const auto& charset) { return charset.param ? "Utf8" : "Other"; });

TEST(TerminalRendererShapeTest, CursorShapesAsDecscusr) {
  struct Case {
    CursorShape shape;
    const char* sequence;
  };
  for (const Case& c :
       {Case{{0, 7, true}, "\x1b[?25h\x1b[1 q"}, Case{{6, 7, true}, "\x1b[?25h\x1b[3 q"},
        Case{{7, 7, true}, "\x1b[?25h\x1b[3 q"}, Case{{4, 7, true}, "\x1b[?25h\x1b[1 q"},
        Case{kHiddenCursor, "\x1b[?25l"}}) {
    Rendered rendered(true);
    rendered.screen().SetCursorShape(c.shape);
    rendered.Show("");
    EXPECT_NE(rendered.out().bytes().find(c.sequence), std::string::npos) << c.sequence + 2;
  }
}

TEST(TerminalRendererOutputTest, SentOncePerFlushAndGivenBackAtTheEnd) {
  Rendered rendered(true);
  rendered.Show("\x1b[31mred\r\n");
  EXPECT_EQ(rendered.out().flushes(), 1);
  rendered.Show("more");
  EXPECT_EQ(rendered.out().flushes(), 2);
  const std::size_t shown = rendered.out().bytes().size();
  rendered.End();
  EXPECT_EQ(rendered.out().flushes(), 3);
  // Colours, scroll region and cursor as the shell had them, the cursor
  // where the text ended.
  EXPECT_EQ(rendered.out().bytes().substr(shown), "\x1b[0m\x1b[r\x1b[0 q\x1b[?25h\x1b[2;5H");
}

TEST(TerminalRendererGeometryTest, TheScreenIsAViewportOverTheCursor) {
  struct Case {
    ScreenSize terminal;
    ScreenPoint cursor;
    VideoState screen;
    CursorPosition start;
  };
  const Case cases[] = {
      {{25, 80}, {10, 5}, {3, 80, 25}, {10, 5}},     {{24, 80}, {23, 0}, {3, 80, 24}, {23, 0}},
      {{43, 132}, {5, 100}, {3, 80, 25}, {0, 79}},  // below the top: the viewport starts there
      {{43, 132}, {30, 0}, {3, 80, 25}, {12, 0}},   // but never reaches past the last row
      {{43, 132}, {42, 3}, {3, 80, 25}, {24, 3}},    {{10, 40}, {9, 39}, {3, 40, 10}, {9, 39}},
      {{50, 200}, {60, 300}, {3, 80, 25}, {24, 79}},  // a position off the terminal
  };
  for (const Case& c : cases) {
    MemorySink out;
    TerminalRenderer renderer(out, c.terminal, c.cursor, true);
    EXPECT_EQ(renderer.screen(), c.screen) << c.terminal.columns << "x" << c.terminal.rows;
    EXPECT_EQ(renderer.start_cursor(), c.start) << c.terminal.columns << "x" << c.terminal.rows;
  }
}

}  // namespace
}  // namespace corvenda
