/*
 * Checks a small lettered page against text dumps that show both characters and attributes. Each
 * test builds its own page, scrolls or writes to it and compares the result. The last one attaches
 * an observer that logs events as text, so that their order and clipped coordinates are compared
 * in one string.
 */
#include "pc/video_page.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/screen_testing.h"

namespace corvenda {
namespace {

// A 6 x 4 screen whose rows read "aaaaaa", "bbbbbb", ...
VideoPage LetteredPage() {
  VideoPage page(VideoState{3, 6, 4});
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 6; ++column) {
      page.Write(row, column, Cell{static_cast<std::uint8_t>('a' + row), 0x07});
    }
  }
  return page;
}

TEST(VideoPageTest, ScrollsOnlyInsideTheRectangle) {
  VideoPage page = LetteredPage();
  // Rows 1 to 3, columns 1 to 4: the b row takes the c's, the c row the d's, and the last row
  // blanks in 1E, while columns 0 and 5 stay.
  page.ScrollUp(1, 0x1E, ScreenRect{1, 1, 3, 4});
  EXPECT_EQ(Dump(page, 1, 4),
            " 1|aaaaaa|07*6\n"
            " 2|bccccb|07*6\n"
            " 3|cddddc|07*6\n"
            " 4|d    d|07*1 1E*4 07*1\n");
}

TEST(VideoPageTest, ZeroRowsOrMoreThanTheRectangleClearsIt) {
  // The rectangle is 3 rows high, so these are the explicit clear, the exact height and a count
  // beyond it.
  for (const int count : {0, 3, 200}) {
    VideoPage page = LetteredPage();
    page.ScrollUp(count, 0x4F, ScreenRect{0, 2, 2, 3});
    EXPECT_EQ(Dump(page, 1, 4),
              " 1|aa  aa|07*2 4F*2 07*2\n"
              " 2|bb  bb|07*2 4F*2 07*2\n"
              " 3|cc  cc|07*2 4F*2 07*2\n"
              " 4|dddddd|07*6\n")
        << count;
  }
}

TEST(VideoPageTest, RectanglesAreClippedToTheScreen) {
  VideoPage inverted = LetteredPage();
  inverted.ScrollUp(1, 0x70, ScreenRect{2, 4, 1, 1});
  EXPECT_EQ(Dump(inverted, 1, 4), Dump(LetteredPage(), 1, 4));

  VideoPage beyond = LetteredPage();
  // The far corner is cut to row 3, column 5, which leaves a block of 2 x 2 cells. Dump trims the
  // blanks from the text, but the run 70*2 still shows the fill.
  beyond.ScrollUp(1, 0x70, ScreenRect{2, 4, 255, 255});
  EXPECT_EQ(Dump(beyond, 3, 4), " 3|ccccdd|07*6\n 4|dddd|07*4 70*2\n");
}

TEST(VideoPageTest, OffTheScreenNothingIsStored) {
  VideoPage page = LetteredPage();
  // Without the check this would land at index 6, the first cell of the next row.
  page.Write(0, 6, Cell{'X', 0x70});
  page.Write(4, 0, Cell{'X', 0x70});
  EXPECT_EQ(Dump(page, 1, 4), Dump(LetteredPage(), 1, 4));
  EXPECT_EQ(page.Read(0, 6), (Cell{' ', 0x07}));
  EXPECT_EQ(page.Read(255, 255), (Cell{' ', 0x07}));
}

// Writes down what it is told, one line per event.
class RecordingObserver final : public ScreenObserver {
 public:
  void CellWritten(int row, int column, Cell cell) override {
    events += "cell " + std::to_string(row) + "," + std::to_string(column) + " " +
              static_cast<char>(cell.character) + Hex2(cell.attribute) + "\n";
  }
  void Scrolled(ScreenRect rect, int rows, std::uint8_t fill) override {
    events += "scroll " + std::to_string(rect.top) + "," + std::to_string(rect.left) + "-" +
              std::to_string(rect.bottom) + "," + std::to_string(rect.right) + " by " +
              std::to_string(rows) + " " + Hex2(fill) + "\n";
  }
  std::string events;
};

TEST(VideoPageTest, TellsItsObserverOfEveryChange) {
  VideoPage page = LetteredPage();
  RecordingObserver observer;
  // Attached after the page is filled, so the 24 writes that letter it are not logged.
  page.set_observer(&observer);
  page.Write(1, 2, Cell{'x', 0x1E});
  page.Write(1, 2, Cell{'x', 0x1E});
  page.Write(9, 9, Cell{'y', 0x1E});                 // off the screen
  page.ScrollUp(1, 0x70, ScreenRect{1, 1, 200, 3});  // clipped to the screen
  // Zero is reported as 2, the height of the rectangle.
  page.ScrollUp(0, 0x07, ScreenRect{0, 0, 1, 5});    // a clear
  page.ScrollUp(1, 0x07, ScreenRect{3, 0, 2, 5});    // empty
  page.cursor.row = 3;
  page.NewLine(0x02);
  EXPECT_EQ(observer.events,
            "cell 1,2 x1E\n"
            "cell 1,2 x1E\n"
            "scroll 1,1-3,3 by 1 70\n"
            "scroll 0,0-1,5 by 2 07\n"
            "scroll 0,0-3,5 by 1 02\n");
}

}  // namespace
}  // namespace corvenda
