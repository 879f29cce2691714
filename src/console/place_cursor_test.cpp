/*
 * Tests PlaceCursor on an in-memory screen: the argument ranges, the cursor shape, the recorded
 * position and the one-time preparation of the screen. Start makes the console and does the first
 * placement, so anything the console should find has to be on the screen before it. PutCursor
 * moves the hardware cursor without telling the console, which lets a test tell the recorded
 * position from the real one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "base/failure.h"
#include "console/console_testing.h"

namespace corvenda {
namespace {

using Value = std::optional<std::int16_t>;
constexpr Value kNone = std::nullopt;

struct Arguments {
  Value row, column, visible, first, last;
};

class PlaceCursorTest : public ConsoleTest {
 protected:
  using ConsoleTest::ConsoleTest;
  void Place(const Arguments& a) {
    console().PlaceCursor(a.row, a.column, a.visible, a.first, a.last);
  }
  // Opens the full window and makes the first placement, which prepares the screen and sets the
  // shape once. The position is left out, so the one found when the console was made is used.
  void Start() {
    ProgramConsole();
    Place({kNone, kNone, 1, 0, 7});
  }
};

TEST_F(PlaceCursorTest, RejectsValuesOutOfRangeAndChangesNothing) {
  struct Case {
    const char* what;
    Arguments arguments;
  };
  const Case cases[] = {
      {"row 0", {0, 1, kNone, kNone, kNone}},
      {"negative row", {-1, 1, kNone, kNone, kNone}},
      {"row 26 of 25", {26, 1, kNone, kNone, kNone}},
      {"column 0", {1, 0, kNone, kNone, kNone}},
      {"column 81 of 80", {1, 81, kNone, kNone, kNone}},
      {"column 0 alone", {kNone, 0, kNone, kNone, kNone}},
      {"visible 2", {kNone, kNone, 2, kNone, kNone}},
      {"visible -1", {kNone, kNone, -1, kNone, kNone}},
      {"scan line 32", {kNone, kNone, 1, 32, kNone}},
      {"negative scan line", {kNone, kNone, 1, -1, kNone}},
      {"last scan line 32", {kNone, kNone, 1, 0, 32}},
      {"last scan line alone", {kNone, kNone, 1, kNone, 7}},
      {"good position, bad shape", {3, 3, 1, 2, 32}},
      {"good shape, bad position", {26, 3, 0, 2, 3}},
  };
  Start();
  // Records a position other than 1,1, so that the checks below can tell the recorded one from the
  // one PutCursor sets.
  Place({5, 6, kNone, kNone, kNone});
  for (const Case& c : cases) {
    PutCursor(1, 1);
    const int shape_calls = screen_.shape_calls;
    try {
      Place(c.arguments);
      // Reached only if nothing was thrown. It records the failure without leaving the loop, so
      // the other cases still run.
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kIllegalFunctionCall) << c.what;
    }
    EXPECT_EQ(Cursor(), "1,1") << c.what;
    EXPECT_EQ(screen_.shape_calls, shape_calls) << c.what;
    // Neither the recorded position nor the kept shape has changed.
    Place({kNone, kNone, 0, kNone, kNone});
    Place({kNone, kNone, 1, kNone, kNone});
    EXPECT_EQ(Cursor(), "5,6") << c.what;
    EXPECT_EQ(screen_.ReadCursorShape(), (CursorShape{0, 7, true})) << c.what;
  }
}

TEST_F(PlaceCursorTest, AcceptsTheEdgesOfTheRanges) {
  struct Case {
    Arguments arguments;
    const char* cursor;
    CursorShape shape;
  };
  const Case cases[] = {
      {{25, 80, kNone, kNone, kNone}, "25,80", {0, 7, true}},
      {{1, 1, kNone, kNone, kNone}, "1,1", {0, 7, true}},
      {{kNone, 80, 1, 31, 31}, "1,80", {31, 31, true}},
      {{25, kNone, 1, 0, 0}, "25,80", {0, 0, true}},
      {{kNone, kNone, 1, 7, kNone}, "25,80", {7, 7, true}},
      {{kNone, kNone, 0, 3, 4}, "25,80", kHiddenCursor},
      {{kNone, kNone, 1, kNone, kNone}, "25,80", {3, 4, true}},
  };
  Start();
  for (const Case& c : cases) {
    Place(c.arguments);
    EXPECT_EQ(Cursor(), c.cursor);
    EXPECT_EQ(screen_.ReadCursorShape(), c.shape);
  }
}

TEST_F(PlaceCursorTest, SetsTheShapeOnlyWhenItChanges) {
  struct Step {
    Arguments arguments;
    int shape_calls;
  };
  // The numbers are running totals, not calls per step. The first step counts because no shape has
  // been set yet, whatever the screen shows.
  const Step steps[] = {
      {{kNone, kNone, 1, 0, 7}, 1},      // start: always set once
      {{3, 4, kNone, kNone, kNone}, 1},  // as in ShowText
      {{kNone, kNone, 1, 0, 7}, 1},      // the same shape again
      {{kNone, kNone, 1, 7, kNone}, 2},  // finish: 7 to 7
      {{kNone, kNone, 1, 7, 7}, 2},         {{kNone, kNone, 0, kNone, kNone}, 3},
      {{kNone, kNone, 0, 2, 5}, 3},  // hidden either way
      {{kNone, kNone, 1, kNone, kNone}, 4},
  };
  ProgramConsole();
  for (const Step& step : steps) {
    Place(step.arguments);
    EXPECT_EQ(screen_.shape_calls, step.shape_calls);
  }
  EXPECT_EQ(screen_.ReadCursorShape(), (CursorShape{2, 5, true}));
}

TEST_F(PlaceCursorTest, OmittedPositionComesFromTheRecordedOne) {
  Start();
  Place({5, 10, kNone, kNone, kNone});
  Write("abc");
  EXPECT_EQ(Cursor(), "5,13");
  // The row comes from the recorded 5,10, not from the cursor that Write left at 5,13.
  Place({kNone, 20, kNone, kNone, kNone});
  EXPECT_EQ(Cursor(), "5,20");
  Write("abc");
  // Column 20 is still the recorded one, although Write has moved the cursor on to 23.
  Place({8, kNone, kNone, kNone, kNone});
  EXPECT_EQ(Cursor(), "8,20");
}

TEST_F(PlaceCursorTest, ShowTextPlacesTheCursorWhereTheTextEnded) {
  Start();
  PutCursor(4, 1);  // where an earlier text ended
  // The line end leads from row 4 to 5, and the seven characters of "  files" then end at column
  // 8.
  console().ShowText(Text("Trimming\r\n  files"));
  EXPECT_EQ(console().row, 5);
  EXPECT_EQ(console().column, 8);
  EXPECT_EQ(Cursor(), "5,8");
  const int shape_calls = screen_.shape_calls;
  // The colour sequence takes no room on the screen, so the position and the shape stay as they
  // were.
  console().ShowText(Text("\x1b[31m"));
  EXPECT_EQ(Cursor(), "5,8");
  EXPECT_EQ(screen_.shape_calls, shape_calls);
  // The recorded position follows the text: the finish places the cursor there.
  PutCursor(1, 1);
  Place({kNone, kNone, 1, 7, kNone});
  EXPECT_EQ(Cursor(), "5,8");
}

class StartUpTest : public PlaceCursorTest, public ::testing::WithParamInterface<int> {
 protected:
  StartUpTest() : PlaceCursorTest(VideoState{3, 80, static_cast<std::uint8_t>(GetParam())}) {}
  int rows() const { return GetParam(); }
};

// With 25 rows, rows 1 to 24 move up by one: r24 and its coloured word land in row 23, row 24 is
// left blank, and row 25 keeps its label because it lies outside the scrolled part. The column
// found at start, 7, is kept.
TEST_P(StartUpTest, CursorOnTheLastRowStartsOneRowHigher) {
  LabelRows(1, rows());
  Paint(rows() - 1, 5, "colour", 0x1E);
  PutCursor(rows(), 7);
  Start();
  EXPECT_EQ(Cursor(), std::to_string(rows() - 1) + ",7");
  const std::string last = std::to_string(rows());
  const std::string above = std::to_string(rows() - 1);
  EXPECT_EQ(Dump(1, 1) + Dump(rows() - 2, rows()),
            " 1|r2|07*80\n" +                                                              //
                std::to_string(rows() - 2) + "|r" + above + " colour|07*4 1E*6 07*70\n" +  //
                above + "||07*80\n" +                                                      //
                last + "|r" + last + "|07*80\n");
  // The first text begins there (on a tall screen the rest of it then goes
  // to row 25).
  console().ShowText(Text("h"));
  // The console writes the character before the window is checked, so it shows in this row even
  // where the row lies below the window.
  EXPECT_EQ(At(rows() - 1, 7).character, 'h');
}

TEST_P(StartUpTest, CursorElsewhereLeavesTheScreenAlone) {
  LabelRows(1, rows());
  const std::string screen = Screen();
  PutCursor(rows() - 1, 7);
  Start();
  // The last row is open to later calls. Only the first placement scrolls, so this one must leave
  // every label where it is.
  Place({rows(), 1, kNone, kNone, kNone});
  Place({kNone, kNone, 1, 7, kNone});
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(Cursor(), std::to_string(rows()) + ",1");
}

INSTANTIATE_TEST_SUITE_P(Rows, StartUpTest, ::testing::Values(25, 43, 50));

struct ModeCase {
  VideoState found;
  bool kept;
};

// GoogleTest uses this to describe the parameter when a case fails. The conversions to int matter
// because a stream prints 8-bit values as characters.
void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << "mode " << int{c.found.mode} << ", " << int{c.found.columns} << " x "
       << int{c.found.rows};
}

class StartUpModeTest : public PlaceCursorTest, public ::testing::WithParamInterface<ModeCase> {
 protected:
  StartUpModeTest() : PlaceCursorTest(GetParam().found) {}
};

TEST_P(StartUpModeTest, OtherModesGiveWayToTheStandardTextMode) {
  const ModeCase& c = GetParam();
  Paint(1, 1, "kept", 0x1E);
  PutCursor(5, 9);
  Start();
  EXPECT_EQ(screen_.ReadVideoState(), c.kept ? c.found : kStandardTextMode);
  EXPECT_EQ(Dump(1, 1), c.kept ? " 1|kept|1E*4 07*" + std::to_string(c.found.columns - 4) + "\n"
                               : " 1||07*80\n");
  // The position was read when the console was made, before any change of mode, and PlaceCursor
  // sets it again afterwards. 5,9 fits on the new screen, so it isn't cut down.
  EXPECT_EQ(Cursor(), "5,9");
}

// The rejected cases cover the separate conditions: 0x13 fails by its mode alone, 132 by its
// width, and the last case by its 30 rows.
INSTANTIATE_TEST_SUITE_P(Modes, StartUpModeTest,
                         ::testing::Values(ModeCase{{3, 80, 25}, true}, ModeCase{{3, 80, 43}, true},
                                           ModeCase{{3, 80, 50}, true}, ModeCase{{7, 80, 25}, true},
                                           ModeCase{{1, 40, 25}, true}, ModeCase{{2, 80, 25}, true},
                                           ModeCase{{0x12, 80, 30}, false},
                                           ModeCase{{0x13, 40, 25}, false},
                                           ModeCase{{3, 132, 25}, false},
                                           ModeCase{{3, 80, 30}, false}));

TEST(StartUpModeClampTest, PositionBeyondTheNewScreenIsBroughtOntoIt) {
  MemorySink sink;
  MemoryBreakControl breaks;
  PcScreen screen(sink, breaks, VideoState{0x12, 80, 30});
  // Row 28 counted from 0 is recorded as 29, cut to 25 on the new screen and then lifted to 24,
  // which is 23 counted from 0. Column 3 fits and comes back unchanged.
  screen.SetCursorPosition(CursorPosition{28, 3});
  Console console(screen);
  console.PlaceCursor(std::nullopt, std::nullopt, 1, 0, 7);
  // Row 25 is the new last row, so the text starts above it.
  EXPECT_EQ(screen.ReadCursorPosition(), (CursorPosition{23, 3}));
}

}  // namespace
}  // namespace corvenda
