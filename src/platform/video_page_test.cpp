/*
 * Checks scrolling, clipping and off-screen access on a page of 24 cells by comparing dumps of its
 * rows, characters and attributes together. Each case starts from a fresh lettered page, so no
 * change carries over.
 */
#include "platform/video_page.h"

#include <gtest/gtest.h>

#include "platform/screen_testing.h"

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
  page.ScrollUp(1, 0x1E, ScreenRect{1, 1, 3, 4});
  EXPECT_EQ(Dump(page, 1, 4),
            " 1|aaaaaa|07*6\n"
            " 2|bccccb|07*6\n"
            " 3|cddddc|07*6\n"
            " 4|d    d|07*1 1E*4 07*1\n");
}

TEST(VideoPageTest, ZeroRowsOrMoreThanTheRectangleClearsIt) {
  // Three rows lie in the rectangle: 0 asks for a clear, 3 just reaches its height and 200 is cut
  // down to it.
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
  // Top 2 lies below bottom 1, so nothing may move.
  VideoPage inverted = LetteredPage();
  inverted.ScrollUp(1, 0x70, ScreenRect{2, 4, 1, 1});
  EXPECT_EQ(Dump(inverted, 1, 4), Dump(LetteredPage(), 1, 4));

  VideoPage beyond = LetteredPage();
  // Clipped to rows 2 and 3, columns 4 and 5: the d's move up and 70 fills the end of the last
  // row.
  beyond.ScrollUp(1, 0x70, ScreenRect{2, 4, 255, 255});
  EXPECT_EQ(Dump(beyond, 3, 4), " 3|ccccdd|07*6\n 4|dddd|07*4 70*2\n");
}

TEST(VideoPageTest, OffTheScreenNothingIsStored) {
  VideoPage page = LetteredPage();
  page.Write(0, 6, Cell{'X', 0x70});
  // Row 4 would be index 24, one past the last cell.
  page.Write(4, 0, Cell{'X', 0x70});
  EXPECT_EQ(Dump(page, 1, 4), Dump(LetteredPage(), 1, 4));
  EXPECT_EQ(page.Read(0, 6), (Cell{' ', 0x07}));
  EXPECT_EQ(page.Read(255, 255), (Cell{' ', 0x07}));
}

}  // namespace
}  // namespace corvenda
