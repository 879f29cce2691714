/*
 * Drives PcScreen through its two output paths. Teletype touches only the page and keeps each
 * cell's colours, while ConsoleOutput sends a byte other than 0xFF unchanged to the sink and then
 * through the ANSI driver, so the tests look at both the page's Dump and the sink's bytes.
 */
#include "pc/pc_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/screen_testing.h"

namespace corvenda {
namespace {

class PcScreenTest : public ::testing::Test {
 protected:
  MemorySink sink_;
  MemoryBreakControl breaks_;
  // Holds references to the two members above, so they are declared first.
  PcScreen screen_{sink_, breaks_};
};

TEST_F(PcScreenTest, TeletypeChangesOnlyTheCharacter) {
  screen_.page().Write(2, 5, Cell{'x', 0x4E});
  screen_.page().Write(2, 6, Cell{'y', 0x1F});
  screen_.SetCursorPosition(CursorPosition{2, 5});
  screen_.Teletype('A');
  screen_.Teletype('B');
  EXPECT_EQ(Dump(screen_.page(), 3, 3), " 3|     AB|07*5 4E*1 1F*1 07*73\n");
  EXPECT_EQ(screen_.ReadCursorPosition(), (CursorPosition{2, 7}));
  EXPECT_EQ(sink_.bytes(), "");
}

TEST_F(PcScreenTest, TeletypeActsOnControlBytes) {
  screen_.SetCursorPosition(CursorPosition{2, 5});
  // Bell moves nothing, backspace goes from column 5 to 4, and line feed from row 2 to 3 in the
  // same column.
  for (const std::uint8_t byte : {7, 8, 10}) screen_.Teletype(byte);
  EXPECT_EQ(screen_.ReadCursorPosition(), (CursorPosition{3, 4}));
  screen_.Teletype(13);
  EXPECT_EQ(screen_.ReadCursorPosition(), (CursorPosition{3, 0}));
  EXPECT_EQ(Dump(screen_.page(), 3, 4), " 3||07*80\n 4||07*80\n");
}

TEST_F(PcScreenTest, ConsoleBytesReachTheSinkAndTheScreen) {
  // The tab takes one cell as a character, with no tab stops, so A, tab and B make 02*3. The 5D
  // finds the cursor in the first column and leaves it there.
  const std::string bytes = "\x1b[32mA\tB\r\n\x1b[5DC\xE1";
  for (const char byte : bytes) screen_.ConsoleOutput(static_cast<std::uint8_t>(byte));
  EXPECT_EQ(sink_.bytes(), bytes);
  EXPECT_EQ(Dump(screen_.page(), 1, 2), " 1|A\\x09B|02*3 07*77\n 2|C\\xE1|02*2 07*78\n");
}

TEST_F(PcScreenTest, KeyRequestByteShowsNothing) {
  screen_.ConsoleOutput('a');
  screen_.ConsoleOutput(0xFF);
  screen_.ConsoleOutput('b');
  EXPECT_EQ(sink_.bytes(), "ab");
  EXPECT_EQ(Dump(screen_.page(), 1, 1), " 1|ab|07*80\n");
}

TEST(PcScreenModeTest, StandardTextModeClearsAndHomes) {
  MemorySink sink;
  MemoryBreakControl breaks;
  PcScreen screen(sink, breaks, VideoState{0x12, 80, 30});
  // Row 29 exists because this page starts with 30 rows.
  screen.page().Write(29, 0, Cell{'x', 0x1F});
  screen.SetCursorPosition(CursorPosition{29, 1});
  screen.SetCursorShape(kHiddenCursor);
  screen.SetStandardTextMode();
  EXPECT_EQ(screen.ReadVideoState(), kStandardTextMode);
  EXPECT_EQ(screen.ReadCursorPosition(), (CursorPosition{0, 0}));
  EXPECT_EQ(screen.ReadCursorShape(), (CursorShape{6, 7, true}));
  EXPECT_EQ(Dump(screen.page(), 25, 25), "25||07*80\n");
}

}  // namespace
}  // namespace corvenda
