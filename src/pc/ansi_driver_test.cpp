/*
 * Feeds byte strings to an AnsiDriver on a page in memory, then compares the cursor, one cell's
 * attribute or a dump of chosen rows. A dump line holds the row number, the text without its
 * trailing blanks, and the attributes as runs: "07*2 47*78" is two cells of 07 and then 78 of 47.
 * Driver and page live for one test, so the cases of a table share them.
 */
#include "pc/ansi_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/screen_testing.h"

namespace corvenda {
namespace {

class AnsiDriverTest : public ::testing::Test {
 protected:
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
  // Writes to the page directly, so the cursor and the driver's rendition stay untouched while
  // each row gets a text that shows where it went.
  void LabelRows() {
    for (int row = 0; row < page_.rows(); ++row) {
      const std::string label = "r" + std::to_string(row + 1);
      for (std::size_t i = 0; i < label.size(); ++i) {
        page_.Write(row, static_cast<int>(i), Cell{static_cast<std::uint8_t>(label[i]), 0x07});
      }
    }
  }

  VideoPage page_{kStandardTextMode};
  AnsiDriver driver_{page_};
};

TEST_F(AnsiDriverTest, MovesTheCursorWithinTheScreen) {
  struct Case {
    const char* what;
    std::string_view bytes;
    const char* cursor;
  };
  // Kept in a variable of its own because the table holds only a view of it.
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
    // Only the page starts afresh for each case; the driver keeps its rendition and saved cursor.
    page_.Reset(kStandardTextMode);
    Put(c.bytes);
    EXPECT_EQ(Cursor(), c.cursor) << c.what;
  }
}

TEST_F(AnsiDriverTest, RenditionGivesTheAttributeByte) {
  struct Case {
    std::string_view bytes;
    std::uint8_t attribute;
  };
  // The low four bits are the foreground with 8 for bright, the next three the background, and the
  // top bit blink. ANSI numbers red 1 and blue 4 where the attribute has them the other way round,
  // so 31 gives 04 and 34 gives 01. "1;5;37;44" adds up as 80 + 10 + 08 + 07 = 9F.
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
    // Resetting the page does not reach the driver, so the previous case's rendition is undone by
    // a sequence.
    driver_.Put(27);
    Put("[0m");
    Put(c.bytes);
    Put("X");
    EXPECT_EQ(Hex2(AttributeAt(1, 1)), Hex2(c.attribute)) << testing::PrintToString(c.bytes);
  }
}

TEST_F(AnsiDriverTest, WritesInTheCurrentAttributeAndWraps) {
  Put("\x1b[32mab\a\x1b[1;34mc\x1b[0m");
  // Three letters and 78 dashes make 81 cells, so the last dash wraps to row 2; BEL takes up no
  // cell.
  Put(std::string(78, '-'));
  Put("v1.00\xE1");
  EXPECT_EQ(Dump(page_, 1, 2), " 1|abc" + std::string(77, '-') +
                                   "|02*2 09*1 07*77\n"
                                   " 2|-v1.00\\xE1|07*80\n");
  EXPECT_EQ(Cursor(), "2,8");
}

TEST_F(AnsiDriverTest, ScrollsTheWholeScreenAtTheBottom) {
  LabelRows();
  // Z replaces the "r" of "r25" before the line feed moves that row up to 24. Only the row
  // scrolled in takes the new blue background, 17.
  Put("\x1b[25;1HZ\x1b[44m\n");
  EXPECT_EQ(Dump(page_, 1, 1) + Dump(page_, 24, 25),
            " 1|r2|07*80\n"
            "24|Z25|07*80\n"
            "25||17*80\n");
  EXPECT_EQ(Cursor(), "25,2");
}

TEST_F(AnsiDriverTest, ErasesTheScreenAndHomes) {
  LabelRows();
  Put("\x1b[10;10H\x1b[44m\x1b[2J");
  EXPECT_EQ(Dump(page_, 1, 1) + Dump(page_, 25, 25), " 1||17*80\n25||17*80\n");
  EXPECT_EQ(Cursor(), "1,1");
}

TEST_F(AnsiDriverTest, ErasesToTheEndOfTheLine) {
  Put("abcdef\r\n");
  // Erasing includes the cursor's own cell, so "c" goes too and 2 + 78 cells make up the row.
  Put("ghijkl\x1b[1;3H\x1b[41m\x1b[K");
  EXPECT_EQ(Dump(page_, 1, 2), " 1|ab|07*2 47*78\n 2|ghijkl|07*80\n");
  EXPECT_EQ(Cursor(), "1,3");
}

TEST_F(AnsiDriverTest, EscapeWithoutBracketShowsWhatFollows) {
  Put("\x1bTrimming files listings ");
  EXPECT_EQ(Dump(page_, 1, 1), " 1|Trimming files listings|07*80\n");
  // The trailing space is missing from the dump but still counts: 24 characters put the cursor in
  // column 25.
  EXPECT_EQ(Cursor(), "1,25");
  // The first ESC is dropped, and the second still opens a sequence.
  Put("\r\x1b\x1b[31mX");
  EXPECT_EQ(Dump(page_, 1, 1), " 1|Xrimming files listings|04*1 07*79\n");
}

TEST_F(AnsiDriverTest, UnknownSequencesShowNothing) {
  // The letters inside the quoted string must not be taken for a final byte. "1J" has a known
  // final byte, but only 2J clears.
  Put("\x1b[5zA\x1b[=7hB\x1b[?25lC\x1b[0;\"dir\";13pD\x1b[6nE\x1b[1JF\x1b[ 3qG");
  EXPECT_EQ(Dump(page_, 1, 1), " 1|ABCDEFG|07*80\n");
}

TEST_F(AnsiDriverTest, ControlByteEndsASequenceAndActs) {
  // The line feed cuts off the unfinished sequence and keeps column 4, where X appears in the
  // unchanged attribute.
  Put("abc\x1b[3\nX");
  EXPECT_EQ(Dump(page_, 1, 2), " 1|abc|07*80\n 2|   X|07*80\n");
}

}  // namespace
}  // namespace corvenda
