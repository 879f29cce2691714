#include "pc/ansi_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/ansi_driver.h"
#include "pc/screen_testing.h"

namespace corvenda {
namespace {

// A console as the Windows console keeps its cells: text in the attribute
// last set, a line feed that also returns the cursor, wrapping and scrolling
// in the attribute last set.
class PageConsole final : public CellConsole {
 public:
  void Write(std::string_view bytes) override {
    ++writes;
    for (const char byte : bytes) {
      switch (byte) {
        case '\r':
          page.cursor.column = 0;
          break;
        case '\n':
          page.cursor.column = 0;
          page.NewLine(attribute_);
          break;
        case '\b':
          if (page.cursor.column > 0) --page.cursor.column;
          break;
        case '\a':
          break;
        default:
          page.Write(page.cursor.row, page.cursor.column,
                     Cell{static_cast<std::uint8_t>(byte), attribute_});
          page.StepRight(attribute_);
      }
    }
  }
  void SetAttribute(std::uint8_t attribute) override { attribute_ = attribute; }
  ConsolePoint WindowSize() override { return {page.rows(), page.columns()}; }
  ConsolePoint Cursor() override { return {page.cursor.row, page.cursor.column}; }
  void SetCursor(ConsolePoint position) override {
    page.cursor = CursorPosition{static_cast<std::uint8_t>(position.row),
                                 static_cast<std::uint8_t>(position.column)};
  }
  void Blank(ConsolePoint from, int count, std::uint8_t attribute) override {
    for (int i = 0; i < count; ++i) {
      const int cell = from.row * page.columns() + from.column + i;
      page.Write(cell / page.columns(), cell % page.columns(), Cell{' ', attribute});
    }
  }

  VideoPage page{kStandardTextMode};
  int writes = 0;

 private:
  std::uint8_t attribute_ = kLightGreyOnBlack;
};

std::string Cursor(const VideoPage& page) {
  return std::to_string(page.cursor.row + 1) + "," + std::to_string(page.cursor.column + 1);
}

// What the console shows, compared with what the ANSI driver shows on a PC.
TEST(AnsiInterpreterTest, ShowsWhatTheAnsiDriverShows) {
  std::string many_areas = "\r\n\x1b[32mCorVenda v1.00\xE1 by us\r\n\x1bTrimming files listings ";
  many_areas += std::string(70, '.') + "\x1b[70D";
  for (int i = 0; i < 70; ++i) many_areas += "\x1b[34mo";
  std::string scrolling;
  for (int i = 0; i < 30; ++i)
    scrolling += "\x1b[3" + std::to_string(i % 8) + "mline " + std::to_string(i) + "\r\n";
  const struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a completed run",
       "\r\n\x1b[32mCorVenda v1.00\xE1 by us\r\n\x1bTrimming files listings "
       "...\x1b[3D\x1b[34mo\x1b[34mo\x1b[34mo\x1b[31m Done\x1b[0m\r\n"},
      {"dots past the row's end", many_areas},
      {"a problem report",
       "..\x1b[2D\n\r\n\r\x1b[31mProblem: FLSEARCH.CTL\r\n\x1b[0m\x1b[37;40m\r\nCorVenda "},
      {"scrolling in colour", scrolling},
      {"a line feed keeps the column", "abc\ndef\n\n\x1b[7mx"},
      {"cursor moves stop at the edges", "\x1b[5;5Hab\x1b[99Ac\x1b[99Bd\x1b[99Ce\x1b[99Df"},
      {"save, restore and position", "\x1b[10;20Hx\x1b[s\x1b[Hy\x1b[uz\x1b[;7fw"},
      {"clearing", "text\x1b[44m\x1b[2Jnew\x1b[1;2H\x1b[K\x1b[41m\x1b[3;70H\x1b[K"},
      {"rendition", "\x1b[1;33;44mA\x1b[5mB\x1b[7mC\x1b[8mD\x1b[mE\x1b[0;31mF"},
      {"what shows nothing", "a\x1b[?7hb\x1b[0;\"x\"pc\x1b[1Zd\x1b\x1b[1me\a"},
  };
  for (const Case& c : cases) {
    VideoPage pc(kStandardTextMode);
    AnsiDriver driver(pc);
    for (const char byte : c.bytes) driver.Put(static_cast<std::uint8_t>(byte));

    PageConsole console;
    AnsiInterpreter interpreter(console);
    interpreter.Put(c.bytes);

    EXPECT_EQ(Dump(console.page, 1, 25), Dump(pc, 1, 25)) << c.what;
    EXPECT_EQ(Cursor(console.page), Cursor(pc)) << c.what;
  }
}

TEST(AnsiInterpreterTest, TextReachesTheConsoleInRunsAndSequencesMaySplit) {
  PageConsole console;
  AnsiInterpreter interpreter(console);
  interpreter.Put("CorVenda v1.00\xE1 by us");
  EXPECT_EQ(console.writes, 1);
  interpreter.Put("\x1b[3");
  interpreter.Put("1mred");
  EXPECT_EQ(Dump(console.page, 1, 1), " 1|CorVenda v1.00\\xE1 by usred|07*21 04*3 07*56\n");
}

}  // namespace
}  // namespace corvenda
