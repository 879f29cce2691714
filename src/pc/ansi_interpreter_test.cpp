/*
 * Checks what console bytes do to a screen, from two sides. The fixture feeds a PageDriver and
 * reads the result off the VideoPage as a cursor, an attribute byte or Dump text; the operation
 * tests give an AnsiInterpreter a RecordingScreen and look at the calls it makes. Page and
 * interpreter keep separate state: resetting the page leaves the rendition and the saved cursor as
 * they were. Sequences and the fixture's cursor text count from 1, ScreenPoint and the log from 0.
 */
#include "pc/ansi_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/page_driver.h"
#include "pc/screen_testing.h"

namespace corvenda {
namespace {

// The interpreter's behaviour, shown on the PC's page.
class AnsiInterpreterTest : public ::testing::Test {
 protected:
  // One byte per call, so every sequence reaches the interpreter in pieces. The cast keeps a byte
  // such as \xE1 at 225 where char is signed.
  void Put(std::string_view bytes) {
    for (const char byte : bytes) driver_.Put(static_cast<std::uint8_t>(byte));
  }
  // The cursor, 1-based, as "row,column".
  std::string Cursor() const {
    return std::to_string(page_.cursor.row + 1) + "," + std::to_string(page_.cursor.column + 1);
  }
  std::uint8_t AttributeAt(int row, int column) const {
    return page_.Read(row - 1, column - 1).attribute;
  }
  // Marks the rows r1, r2 and so on straight on the page, past the interpreter, so a Dump shows by
  // its label which row a scroll moved or an erase removed.
  void LabelRows() {
    for (int row = 0; row < page_.rows(); ++row) {
      const std::string label = "r" + std::to_string(row + 1);
      for (std::size_t i = 0; i < label.size(); ++i) {
        page_.Write(row, static_cast<int>(i), Cell{static_cast<std::uint8_t>(label[i]), 0x07});
      }
    }
  }

  VideoPage page_{kStandardTextMode};
  PageDriver driver_{page_};
};

TEST_F(AnsiInterpreterTest, MovesTheCursorWithinTheScreen) {
  struct Case {
    const char* what;
    std::string_view bytes;
    const char* cursor;
  };
  // The cases hold only views, so this string must outlive the loop. Its 80th character fills the
  // row and the cursor wraps at once, to 2,1.
  const std::string full_row(80, 'x');
  const Case cases[] = {
      {"forward", "\x1b[5C", "1,6"},
      {"forward stops at the right edge", "\x1b[200C", "1,80"},
      {"back", "\x1b[1;10H\x1b[3D", "1,7"},
      {"back without a count", "\x1b[1;10H\x1b[D", "1,9"},
      {"back stops at the row's first column", "\x1b[4;10H\x1b[12D", "4,1"},
      {"back over progress dots", "....\x1b[4D", "1,1"},
      {"down stops at the bottom", "\x1b[99B", "25,1"},
      {"up stops at the top", "\x1b[5;5H\x1b[9A", "1,5"},
      {"position", "\x1b[10;20H", "10,20"},
      {"position with f", "\x1b[10;20f", "10,20"},
      {"position without numbers is home", "\x1b[10;20H\x1b[H", "1,1"},
      {"row only", "\x1b[7H", "7,1"},
      {"column only", "\x1b[;7H", "1,7"},
      {"position beyond the screen stops at its edges", "\x1b[30;90H", "25,80"},
      {"save and restore", "\x1b[3;4H\x1b[s\x1b[20;30H\x1b[u", "3,4"},
      {"carriage return", "abc\r", "1,1"},
      {"line feed keeps the column", "abc\n", "2,4"},
      {"bell", "ab\a", "1,3"},
      {"backspace", "ab\b", "1,2"},
      {"backspace at the first column", "\b", "1,1"},
      {"wrap at the right edge", full_row, "2,1"},
      {"wrap in the bottom right corner", "\x1b[25;80HX", "25,1"},
  };
  for (const Case& c : cases) {
    page_.Reset(kStandardTextMode);
    Put(c.bytes);
    EXPECT_EQ(Cursor(), c.cursor) << c.what;
  }
}

TEST_F(AnsiInterpreterTest, RenditionGivesTheAttributeByte) {
  struct Case {
    std::string_view bytes;
    std::uint8_t attribute;
  };
  // The low digit is the foreground plus 8 when bright, the high digit the background plus 8 when
  // blinking. For 1;5;37;44 that is 7 + 8 = F and 1 + 8 = 9, so 0x9F; 32;44;7 swaps colours 2 and
  // 1 into 0x21.
  const Case cases[] = {
      {"", 0x07},
      {"\x1b[32m", 0x02},
      {"\x1b[34m", 0x01},
      {"\x1b[31m", 0x04},
      {"\x1b[33;46m", 0x36},
      {"\x1b[35;41m", 0x45},
      {"\x1b[37;40m", 0x07},
      {"\x1b[30;47m", 0x70},
      {"\x1b[1;34m", 0x09},
      {"\x1b[5;31m", 0x84},
      {"\x1b[1;5;37;44m", 0x9F},
      {"\x1b[1;31m\x1b[0m", 0x07},
      {"\x1b[1;31m\x1b[m", 0x07},
      {"\x1b[31m\x1b[1m", 0x0C},
      {"\x1b[7m", 0x70},
      {"\x1b[32;44;7m", 0x21},
      {"\x1b[8m", 0x00},
      {"\x1b[1;32;44;8m", 0x11},
      {"\x1b[4;31m", 0x04},
  };
  for (const Case& c : cases) {
    page_.Reset(kStandardTextMode);
    // The page reset does not reach the rendition the last case left in the interpreter, so ESC
    // [0m clears it before the case's own bytes.
    driver_.Put(27);
    Put("[0m");
    Put(c.bytes);
    Put("X");
    EXPECT_EQ(Hex2(AttributeAt(1, 1)), Hex2(c.attribute)) << testing::PrintToString(c.bytes);
  }
}

TEST_F(AnsiInterpreterTest, WritesInTheCurrentAttributeAndWraps) {
  Put("\x1b[32mab\a\x1b[1;34mc\x1b[0m");
  // The three letters leave 77 cells in row 1, so the 78th dash wraps to row 2. The six bytes
  // after it end in column 7, and the cursor stands at 8.
  Put(std::string(78, '-'));
  Put("v1.00\xE1");
  EXPECT_EQ(Dump(page_, 1, 2), " 1|abc" + std::string(77, '-') +
                                   "|02*2 09*1 07*77\n"
                                   " 2|-v1.00\\xE1|07*80\n");
  EXPECT_EQ(Cursor(), "2,8");
}

TEST_F(AnsiInterpreterTest, ScrollsTheWholeScreenAtTheBottom) {
  LabelRows();
  // Z replaces the r of r25, then the line feed on the last row moves all rows up one. The new row
  // takes the blue background just selected, 0x17, and the cursor keeps column 2.
  Put("\x1b[25;1HZ\x1b[44m\n");
  EXPECT_EQ(Dump(page_, 1, 1) + Dump(page_, 24, 25),
            " 1|r2|07*80\n"
            "24|Z25|07*80\n"
            "25||17*80\n");
  EXPECT_EQ(Cursor(), "25,2");
}

TEST_F(AnsiInterpreterTest, ErasesTheScreenAndHomes) {
  LabelRows();
  Put("\x1b[10;10H\x1b[44m\x1b[2J");
  EXPECT_EQ(Dump(page_, 1, 1) + Dump(page_, 25, 25), " 1||17*80\n25||17*80\n");
  EXPECT_EQ(Cursor(), "1,1");
}

TEST_F(AnsiInterpreterTest, ErasesToTheEndOfTheLine) {
  Put("abcdef\r\n");
  // Columns 1 and 2 stay, and the 78 cells from the cursor on take the red background, 0x47.
  Put("ghijkl\x1b[1;3H\x1b[41m\x1b[K");
  EXPECT_EQ(Dump(page_, 1, 2), " 1|ab|07*2 47*78\n 2|ghijkl|07*80\n");
  EXPECT_EQ(Cursor(), "1,3");
}

TEST_F(AnsiInterpreterTest, EscapeWithoutBracketShowsWhatFollows) {
  Put("\x1bTrimming files listings ");
  EXPECT_EQ(Dump(page_, 1, 1), " 1|Trimming files listings|07*80\n");
  EXPECT_EQ(Cursor(), "1,25");
  Put("\r\x1b\x1b[31mX");
  EXPECT_EQ(Dump(page_, 1, 1), " 1|Xrimming files listings|04*1 07*79\n");
}

TEST_F(AnsiInterpreterTest, UnknownSequencesShowNothing) {
  // A letter follows each sequence, so a byte that leaked out would stand between two letters. The
  // 1J must not erase either, or the letters before it would be gone.
  Put("\x1b[5zA\x1b[=7hB\x1b[?25lC\x1b[0;\"dir\";13pD\x1b[6nE\x1b[1JF\x1b[ 3qG");
  EXPECT_EQ(Dump(page_, 1, 1), " 1|ABCDEFG|07*80\n");
}

TEST_F(AnsiInterpreterTest, ControlByteEndsASequenceAndActs) {
  Put("abc\x1b[3\nX");
  EXPECT_EQ(Dump(page_, 1, 2), " 1|abc|07*80\n 2|   X|07*80\n");
}

// A screen that records the operations it is asked for, with a cursor that
// may stand anywhere, as a console window's cursor does once the window has
// been scrolled away from it.
class RecordingScreen final : public AnsiScreen {
 public:
  ScreenSize Size() override { return size; }
  ScreenPoint Cursor() override { return cursor; }
  void SetCursor(ScreenPoint place) override {
    cursor = place;
    Log("cursor " + std::to_string(place.row) + "," + std::to_string(place.column));
  }
  void SetAttribute(std::uint8_t attribute) override {
    Log("attribute " + std::to_string(attribute));
  }
  void Write(std::string_view characters) override {
    Log("write " + std::string(characters));
    // Neither this nor LineFeed stops at an edge, so the recorded cursor follows the text without
    // wrapping or scrolling.
    cursor.column += static_cast<int>(characters.size());
  }
  void LineFeed() override {
    Log("line feed");
    ++cursor.row;
  }
  void ClearScreen() override { Log("clear screen"); }
  void ClearToEndOfLine() override { Log("clear line"); }

  ScreenSize size{10, 40};
  ScreenPoint cursor;
  std::vector<std::string> log;

 private:
  void Log(std::string entry) { log.push_back(std::move(entry)); }
};

TEST(AnsiInterpreterOperationsTest, TextGoesInRunsBetweenTheOtherOperations) {
  RecordingScreen screen;
  AnsiInterpreter interpreter(screen);
  interpreter.Put("CorVenda v1.00\xE1 by us\a!\r\nnext\x1b[3");
  // Finishes the sequence the first call broke off: 3 and 1 join to 31, attribute 4. After "red"
  // the cursor is in column 7, so the backspace asks for 1,6.
  interpreter.Put("1mred\bX\x1b[2J\x1b[K");
  EXPECT_EQ(screen.log, (std::vector<std::string>{
                            "write CorVenda v1.00\xE1 by us!", "cursor 0,0", "line feed",
                            "write next", "attribute 4", "write red", "cursor 1,6", "write X",
                            "clear screen", "cursor 0,0", "clear line"}));
}

TEST(AnsiInterpreterOperationsTest, EveryCursorPlaceIsOnTheScreen) {
  struct Case {
    const char* what;
    ScreenPoint from;
    const char* bytes;
    ScreenPoint to;
  } cases[] = {
      {"saved above the screen, restored", {-3, 5}, "\x1b[s\x1b[H\x1b[u", {0, 5}},
      {"saved below the screen, restored", {14, 50}, "\x1b[s\x1b[H\x1b[u", {9, 39}},
      {"saved on the screen, restored", {4, 7}, "\x1b[s\x1b[H\x1b[u", {4, 7}},
      {"moved up from below the screen", {14, 2}, "\x1b[2A", {9, 2}},
      {"moved far forward", {3, 2}, "\x1b[99C", {3, 39}},
      {"placed past the corner", {0, 0}, "\x1b[99;99H", {9, 39}},
  };
  // The limit applies to the result of a move: from row 14, two up is 12, held at 9, where
  // limiting first would give 7.
  for (const Case& c : cases) {
    RecordingScreen screen;
    screen.cursor = c.from;
    AnsiInterpreter interpreter(screen);
    interpreter.Put(c.bytes);
    EXPECT_EQ(screen.cursor, c.to) << c.what;
  }
}

TEST_F(AnsiInterpreterTest, ACursorRestoredOnASmallerScreenStaysOnIt) {
  // Saved on the PC's standard screen, restored once the page is a smaller
  // one: the restored place is the nearest on the screen in use.
  Put("\x1b[20;70H\x1b[s");
  // VideoState takes columns before rows, so this page has 10 rows of 40.
  page_.Reset(VideoState{3, 40, 10});
  Put("\x1b[u");
  EXPECT_EQ(Cursor(), "10,40");
}

}  // namespace
}  // namespace corvenda
