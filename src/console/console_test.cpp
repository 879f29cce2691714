/*
 * Tests what the console takes over at its start, what it puts back at its end, and when output is
 * sent on. The fixture makes the console on first use, so the state to be found is set up before
 * that. The sink counts flushes, which shows whether bytes were held or sent.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console_testing.h"

namespace corvenda {
namespace {

using LifecycleTest = ConsoleTest;

TEST_F(LifecycleTest, StartingShowsNothingAndSwitchesTheBreakKeysOff) {
  LabelRows(1, 25);
  PutCursor(12, 34);
  screen_.SetCursorShape(CursorShape{11, 12, true});
  screen_.shape_calls = 0;
  const std::string screen = Screen();
  console();
  EXPECT_FALSE(breaks_.Checking());
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(Cursor(), "12,34");
  EXPECT_EQ(screen_.shape_calls, 0);
  EXPECT_EQ(sink_.bytes(), "");
}

TEST_F(LifecycleTest, EndingPutsBackWhatWasFoundAtStart) {
  struct Case {
    CursorShape start_shape;
    bool start_break;
  };
  for (const Case& c : {Case{{6, 7, true}, true}, Case{kHiddenCursor, false}}) {
    screen_.SetCursorShape(c.start_shape);
    breaks_.SetChecking(c.start_break);
    PutCursor(3, 1);
    ProgramConsole();
    console().PlaceCursor(std::nullopt, std::nullopt, 1, 0, 7);
    console().ShowText(Text("done"));
    console().PlaceCursor(std::nullopt, std::nullopt, 1, 7, std::nullopt);
    Write("\r\nwritten without placing");
    const int flushes = sink_.flushes();
    EndConsole();
    // The text "done" ran from 3,1 to 3,5 and ShowText recorded that. The later Write moved only
    // the hardware cursor, so the end goes back to 3,5.
    EXPECT_EQ(Cursor(), "3,5");
    EXPECT_EQ(screen_.ReadCursorShape(), c.start_shape);
    EXPECT_EQ(breaks_.Checking(), c.start_break);
    EXPECT_EQ(sink_.flushes(), flushes + 1);
  }
}

TEST_F(LifecycleTest, ShowTextSendsItsOutputOn) {
  ProgramConsole();
  Write("held ");
  EXPECT_EQ(sink_.flushes(), 0);
  console().ShowText(Text("shown"));
  EXPECT_EQ(sink_.flushes(), 1);
  EXPECT_EQ(sink_.bytes(), "held shown");
}

TEST_F(LifecycleTest, WriteDirectGoesPastTheWindowAndIsSentAtOnce) {
  console().SetWindow(11, 3, 20, 5);
  PutCursor(3, 11);
  console().WriteDirect("0123456789ABCDEF\xFF");
  // Sixteen characters from column 11 run past the window's edge at 20 and end at 27. The byte
  // 0xFF leaves no trace on the screen or in the output.
  EXPECT_EQ(Dump(3, 3), " 3|          0123456789ABCDEF|07*80\n");
  EXPECT_EQ(Cursor(), "3,27");
  EXPECT_EQ(sink_.bytes(), "0123456789ABCDEF");
  EXPECT_EQ(sink_.flushes(), 1);
}

}  // namespace
}  // namespace corvenda
