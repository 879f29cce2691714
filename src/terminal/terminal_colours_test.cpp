#include "terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace corvenda {
namespace {

TEST(TerminalColoursTest, PcAttributesAsSgr) {
  struct Case {
    std::uint8_t attribute;
    const char* sgr;
  };
  for (const Case& c : {Case{0x07, "\x1b[0m"},        // normal: the terminal's own
                        Case{0x02, "\x1b[0;32m"},     // green
                        Case{0x01, "\x1b[0;34m"},     // blue
                        Case{0x04, "\x1b[0;31m"},     // red
                        Case{0x06, "\x1b[0;33m"},     // brown
                        Case{0x03, "\x1b[0;36m"},     // cyan
                        Case{0x0F, "\x1b[0;97m"},     // white
                        Case{0x08, "\x1b[0;90m"},     // dark grey
                        Case{0x17, "\x1b[0;37;44m"},  // light grey on blue
                        Case{0x70, "\x1b[0;30;47m"},  // reverse
                        Case{0x4E, "\x1b[0;93;41m"},  // yellow on red
                        Case{0x87, "\x1b[0;5m"},      // blinking
                        Case{0x00, "\x1b[0;30;8m"},   // black on black: hidden
                        Case{0x11, "\x1b[0;34;44;8m"}}) {
    EXPECT_EQ(SgrFor(c.attribute).view(), c.sgr) << int{c.attribute};
  }
}

}  // namespace
}  // namespace corvenda
