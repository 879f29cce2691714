/*
 * Drives the window writer on an in-memory screen and checks the cells, the cursor and the bytes
 * that reach the output. The writer starts at the hardware cursor and takes colours from the cells
 * it finds, so a test sets up cells, window and cursor before it writes. A Dump line gives the row
 * number, the text without trailing blanks and the colours as runs: 07*80 is eighty cells of
 * attribute 07. The parametrised tests use taller screens, where the window ends above the last
 * row.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console_testing.h"

namespace corvenda {
namespace {

struct Window {
  std::int16_t left, top, right, bottom;
};

class WindowWriterTest : public ConsoleTest {
 protected:
  void SetWindow(Window w) { console().SetWindow(w.left, w.top, w.right, w.bottom); }
  // Every cell shows 'x' in colours of its own, so that a test sees which
  // cell kept or took which colours.
  void PaintScreen() {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // Attributes differ by 1 between neighbours in a row and by 7 between rows, so a colour
        // taken from the wrong neighbour shows up.
        Paint(row, column, "x", static_cast<std::uint8_t>((row * 7 + column) & 0x7F));
      }
    }
  }
};

TEST_F(WindowWriterTest, TabGoesToTheNextScreenStopWithinTheWindow) {
  struct Case {
    Window window;
    int from, to;
  };
  // From 73 the next stop would be 81, so the tab ends at the edge, 80. In the window that begins
  // at 11 the stop is 17 and not 19, because stops ignore the left edge. The last case starts
  // right of the window and is pulled back to 20.
  const Case cases[] = {
      {{1, 1, 80, 25}, 1, 9},   {{1, 1, 80, 25}, 8, 9},    {{1, 1, 80, 25}, 9, 17},
      {{1, 1, 80, 25}, 72, 73}, {{1, 1, 80, 25}, 73, 80},  {{1, 1, 80, 25}, 80, 80},
      {{5, 1, 80, 25}, 5, 9},   {{11, 1, 80, 25}, 11, 17}, {{1, 1, 20, 25}, 17, 20},
      {{1, 1, 20, 25}, 20, 20}, {{1, 1, 20, 25}, 25, 20},
  };
  PaintScreen();
  const std::string screen = Screen();
  for (const Case& c : cases) {
    SetWindow(c.window);
    PutCursor(7, c.from);
    EXPECT_EQ(Write("\t"), "7," + std::to_string(c.to))
        << "from " << c.from << " in a window to column " << c.window.right;
  }
  // A tab only moves the cursor: it fills no cells and sends nothing to the console output.
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(sink_.bytes(), "");
}

TEST_F(WindowWriterTest, BackspaceBlanksTheCellBeforeInItsColours) {
  struct Case {
    Window window;
    int row, column;
    int to_row, to_column;
  };
  // The window from 10,5 to 40,20 shows the edge rules: 6,10 goes to the end of the row above, and
  // the corner 5,10 stays. A cursor left or right of the window steps back by one. From 4,10,
  // above the window, the left edge still leads to column 40 of the row before.
  const Case cases[] = {
      {{1, 1, 80, 25}, 3, 5, 3, 4},    {{1, 1, 80, 25}, 3, 1, 2, 80},
      {{1, 1, 80, 25}, 1, 1, 1, 1},    {{10, 5, 40, 20}, 6, 10, 5, 40},
      {{10, 5, 40, 20}, 5, 10, 5, 10}, {{10, 5, 40, 20}, 6, 3, 6, 2},
      {{10, 5, 40, 20}, 4, 10, 3, 40}, {{10, 5, 40, 20}, 6, 50, 6, 49},
  };
  for (const Case& c : cases) {
    PaintScreen();
    const Cell before = At(c.to_row, c.to_column);
    // Blanks the target cell by hand to get the expected screen; the second PaintScreen undoes
    // this before the real run.
    Paint(c.to_row, c.to_column, " ", before.attribute);
    const std::string expected = Screen();
    PaintScreen();
    SetWindow(c.window);
    PutCursor(c.row, c.column);
    const std::string where = "from " + std::to_string(c.row) + "," + std::to_string(c.column);
    EXPECT_EQ(Write("\b"), std::to_string(c.to_row) + "," + std::to_string(c.to_column)) << where;
    EXPECT_EQ(Screen(), expected) << where;
  }
  EXPECT_EQ(sink_.bytes(), "");
}

TEST_F(WindowWriterTest, KeyRequestByteIsShownAsASpace) {
  ProgramConsole();
  // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(Write("A\xFF"
                  "B"),
            "1,4");
  EXPECT_EQ(Dump(1, 1), " 1|A B|07*80\n");
  EXPECT_EQ(sink_.bytes(), "A B");
}

TEST_F(WindowWriterTest, FormFeedClearsTheWindowInTheColoursUnderTheCursor) {
  PaintScreen();
  Paint(7, 9, "x", 0x4E);
  ProgramConsole();
  PutCursor(7, 9);
  EXPECT_EQ(Write("\f"), "1,1");
  EXPECT_EQ(Dump(1, 1) + Dump(25, 25), " 1||4E*80\n25||4E*80\n");

  // The first form feed left the whole screen in 4E, so that colour surrounds the window below.
  // Only columns 11 to 20 of rows 3 to 5 should take 1F, the colour at 4,15.
  LabelRows(1, 25);
  Paint(4, 15, "y", 0x1F);
  const std::string above = Dump(1, 2);
  const std::string below = Dump(6, 25);
  SetWindow({11, 3, 20, 5});
  PutCursor(4, 15);
  EXPECT_EQ(Write("\f"), "3,11");
  EXPECT_EQ(Dump(3, 5),
            " 3|r3|07*2 4E*8 1F*10 4E*60\n"
            " 4|r4|07*2 4E*8 1F*10 4E*60\n"
            " 5|r5|07*2 4E*8 1F*10 4E*60\n");
  EXPECT_EQ(Dump(1, 2) + Dump(6, 25), above + below);
  EXPECT_EQ(sink_.bytes(), "");
}

// Here the window ends where the screen does. The console scrolls by itself and the cursor never
// gets below the bottom edge, so the writer must not scroll a second time.
TEST_F(WindowWriterTest, LineEndOnTheLastRowLetsTheConsoleScroll) {
  LabelRows(1, 25);
  ProgramConsole();
  PutCursor(25, 4);
  EXPECT_EQ(Write("end\r\n"), "25,1");
  EXPECT_EQ(Dump(1, 1) + Dump(24, 25), " 1|r2|07*80\n24|r25end|07*80\n25||07*80\n");
  EXPECT_NO_THROW(console().PlaceCursor(25, 1, {}, {}, {}));
}

// The default window ends at row 24. The line feed takes the cursor to row 25, so the writer
// scrolls rows 1 to 24 and pulls it back, while r25 stays.
TEST_F(WindowWriterTest, WithoutSetWindowTheLastRowIsOutside) {
  LabelRows(1, 25);
  PutCursor(24, 1);
  EXPECT_EQ(Write("\r\n"), "24,1");
  EXPECT_EQ(Dump(1, 1) + Dump(23, 25), " 1|r2|07*80\n23|r24|07*80\n24||07*80\n25|r25|07*80\n");
}

TEST_F(WindowWriterTest, TextWrapsAndScrollsInsideANarrowWindow) {
  for (int row = 1; row <= 25; ++row) Paint(row, 1, std::string(80, '.'), 0x07);
  SetWindow({11, 3, 20, 5});
  PutCursor(3, 11);
  // The 35 characters fill three lines of ten and leave five over. The window has three rows, so
  // it scrolls once, "abcdefghij" is lost, and the cursor ends at column 16 after "45678".
  EXPECT_EQ(Write("abcdefghijklmnopqrstuvwxyz012345678"), "5,16");
  const std::string dots(10, '.');
  EXPECT_EQ(Dump(2, 6), " 2|" + std::string(80, '.') + "|07*80\n" +  //
                            " 3|" + dots + "klmnopqrst" + std::string(60, '.') + "|07*80\n" +
                            " 4|" + dots + "uvwxyz0123" + std::string(60, '.') + "|07*80\n" +
                            " 5|" + dots + "45678     " + std::string(60, '.') + "|07*80\n" +
                            " 6|" + std::string(80, '.') + "|07*80\n");
}

TEST_F(WindowWriterTest, CursorLeftOfTheWindowIsBroughtToItsEdge) {
  SetWindow({11, 3, 20, 5});
  PutCursor(4, 2);
  EXPECT_EQ(Write("a"), "4,11");
  // The character is written where the cursor stood; only afterwards is the cursor moved to column
  // 11.
  EXPECT_EQ(At(4, 2).character, 'a');
}

TEST_F(WindowWriterTest, ReportsThePositionEvenWithoutOutput) {
  ProgramConsole();
  PutCursor(7, 12);
  EXPECT_EQ(Write(""), "7,12");
  EXPECT_EQ(WriteFirst(""), "7,12");
  EXPECT_EQ(WriteFirst("AB"), "7,13");
  EXPECT_EQ(sink_.bytes(), "A");
}

TEST_F(WindowWriterTest, ZeroForAnEdgeMeansEdge255) {
  struct Case {
    Window window;
    int row, column;
    const char* bytes;
    const char* reported;
  };
  // A reported position is the 8-bit value plus 1. In the last case row 0 steps back to 255 and is
  // reported as 256.
  const Case cases[] = {
      {{0, 1, 80, 25}, 1, 1, "a", "1,256"},    // nothing is left of column 256
      {{1, 1, 0, 25}, 1, 80, "\t", "1,81"},    // the tab is not stopped at column 80
      {{1, 0, 80, 25}, 1, 1, "\b", "256,80"},  // row 1 is not the top row
  };
  for (const Case& c : cases) {
    SetWindow(c.window);
    PutCursor(c.row, c.column);
    EXPECT_EQ(Write(c.bytes), c.reported) << testing::PrintToString(c.bytes);
  }
}

TEST_F(WindowWriterTest, OnlyConsoleBytesReachTheOutputUnchanged) {
  ProgramConsole();
  std::string all;
  std::string console_bytes;
  for (int byte = 0; byte < 256; ++byte) {
    all += static_cast<char>(byte);
    // The writer carries out backspace, tab and form feed by moving the cursor and changing cells,
    // so these bytes don't reach the output.
    if (byte == 8 || byte == 9 || byte == 12) continue;
    console_bytes += byte == 0xFF ? ' ' : static_cast<char>(byte);
  }
  Write(all);
  console().ShowText(Text("\x1b[32mA\tB\bC\fD\r\n"));
  console().WriteDirect("\r\nOut of string space\xFF");
  // WriteDirect sends nothing for 0xFF, while the window writer turned the same byte into a space
  // in the first part.
  EXPECT_EQ(sink_.bytes(), console_bytes + "\x1b[32mABCD\r\n" + "\r\nOut of string space");
}

class LineEditTest : public ConsoleTest {
 protected:
  void SetUp() override {
    // Three colour groups show whether a moved character brings its own colours along.
    Paint(3, 1, "ABCD", 0x1E);
    Paint(3, 5, "EFGH", 0x4F);
    Paint(3, 9, "IJKL", 0x2A);
  }
};

TEST_F(LineEditTest, DeleteAndInsertWorkUpToTheRightEdge) {
  struct Case {
    const char* what;
    bool insert;
    int column;
    const char* row;
  };
  // K and L in columns 11 and 12 lie outside the window and stay put. Deleting at 3 blanks column
  // 10 in K's colour, 2A; inserting at 3 pushes J off the edge, and the new blank keeps C's
  // colour, 1E.
  const Case cases[] = {
      {"delete", false, 3, " 3|ABDEFGHIJ KL|1E*3 4F*4 2A*5 07*68\n"},
      {"delete at the right edge", false, 10, " 3|ABCDEFGHI KL|1E*4 4F*4 2A*4 07*68\n"},
      {"delete right of the window", false, 11, " 3|ABCDEFGHIJKL|1E*4 4F*4 2A*4 07*68\n"},
      {"insert", true, 3, " 3|AB CDEFGHIKL|1E*5 4F*4 2A*3 07*68\n"},
      {"insert at the right edge", true, 10, " 3|ABCDEFGHI KL|1E*4 4F*4 2A*4 07*68\n"},
      {"insert right of the window", true, 12, " 3|ABCDEFGHIJKL|1E*4 4F*4 2A*4 07*68\n"},
  };
  for (const Case& c : cases) {
    // Repaints the row, since the case before may have shifted it.
    SetUp();
    console().SetWindow(1, 1, 10, 25);
    PutCursor(3, c.column);
    if (c.insert) {
      console().InsertChar();
    } else {
      console().DeleteChar();
    }
    EXPECT_EQ(Dump(3, 3), c.row) << c.what;
    EXPECT_EQ(Cursor(), "3," + std::to_string(c.column)) << c.what;
  }
}

TEST_F(LineEditTest, DeleteOnTheScreensLastColumnBlanksIt) {
  // The edges 80, 120 and 0 (which means 256) all give the same result, because the work stops at
  // the screen's last column.
  for (const std::int16_t right : {80, 120, 0}) {
    Paint(3, 78, "xyz", 0x1E);
    Paint(3, 80, "z", 0x4F);
    Paint(4, 1, "N", 0x2A);
    console().SetWindow(1, 1, right, 25);
    PutCursor(3, 79);
    console().DeleteChar();
    EXPECT_EQ(At(3, 78), (Cell{'x', 0x1E})) << right;
    EXPECT_EQ(At(3, 79), (Cell{'z', 0x4F})) << right;
    EXPECT_EQ(At(3, 80), (Cell{' ', 0x4F})) << right;
    // The cell that follows column 80 in the next row must not be drawn into the deletion.
    EXPECT_EQ(At(4, 1), (Cell{'N', 0x2A})) << right;
    EXPECT_EQ(Cursor(), "3,79");
  }
}

class TallScreenTest : public ConsoleTest, public ::testing::WithParamInterface<int> {
 protected:
  TallScreenTest() : ConsoleTest(VideoState{3, 80, static_cast<std::uint8_t>(GetParam())}) {}
  int rows() const { return GetParam(); }
};

TEST_P(TallScreenTest, TextInTheFirst25RowsStaysThere) {
  LabelRows(26, rows());
  const std::string below = Dump(26, rows());
  ProgramConsole();
  for (int line = 1; line <= 30; ++line) Write("line " + std::to_string(line) + "\r\n");
  EXPECT_EQ(Cursor(), "25,1");
  EXPECT_EQ(Dump(1, 1) + Dump(24, 25), " 1|line 7|07*80\n24|line 30|07*80\n25||07*80\n");
  EXPECT_EQ(Dump(26, rows()), below);
}

TEST_P(TallScreenTest, ScrollFillsInTheColoursUnderTheCursor) {
  Paint(25, 1, "last" + std::string(76, ' '), 0x1E);
  ProgramConsole();
  PutCursor(25, 5);
  // The line feed keeps column 5, so the fill colour is read at 25,5, where the attribute is 1E.
  // Row 26 lies below the window and keeps 07.
  EXPECT_EQ(Write("\n"), "25,5");
  EXPECT_EQ(Dump(24, 26), "24|last|1E*80\n25||1E*80\n26||07*80\n");
}

TEST_P(TallScreenTest, CursorBelowRow25IsPulledBackUp) {
  LabelRows(1, 25);
  ProgramConsole();
  PutCursor(30, 1);
  // Each letter is written where the cursor stands and then the cursor goes up one row, which
  // gives the slanted line from row 30 to 26. Every letter also scrolls the window once, so after
  // five of them r6 is on top and r25 is in row 20.
  EXPECT_EQ(Write("abcde"), "25,6");
  EXPECT_EQ(Dump(1, 1) + Dump(20, 30),
            " 1|r6|07*80\n"
            "20|r25|07*80\n"
            "21||07*80\n"
            "22||07*80\n"
            "23||07*80\n"
            "24||07*80\n"
            "25||07*80\n"
            "26|    e|07*80\n"
            "27|   d|07*80\n"
            "28|  c|07*80\n"
            "29| b|07*80\n"
            "30|a|07*80\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, TallScreenTest, ::testing::Values(43, 50));

}  // namespace
}  // namespace corvenda
