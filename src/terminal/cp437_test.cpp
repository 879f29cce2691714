/*
 * Checks both ways of showing a byte, UTF-8 and 8-bit, first on chosen bytes with their expected
 * output, then on all 256 for control characters.
 */
#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace corvenda {
namespace {

std::string Shown(std::uint8_t character, bool utf8) {
  std::string out;
  AppendGlyph(out, character, utf8);
  return out;
}

TEST(Cp437Test, ShowsWhatThePcShows) {
  struct Case {
    std::uint8_t character;
    const char* utf8;
    const char* other;
  };
  for (const Case& c :
       {Case{'A', "A", "A"}, Case{0xE1, "\u00DF", "\xE1"}, Case{0x01, "\u263A", "?"},
        Case{0x07, "\u2022", "?"}, Case{0x1B, "\u2190", "?"}, Case{0x1F, "\u25BC", "?"},
        Case{0x7F, "\u2302", "?"}, Case{0x9B, "\u00A2", "?"}, Case{0x80, "\u00C7", "?"},
        Case{0xA0, "\u00E1", "\xA0"}, Case{0xC9, "\u2554", "\xC9"}, Case{0xFE, "\u25A0", "\xFE"},
        Case{0x00, " ", " "}, Case{0xFF, " ", " "}}) {
    EXPECT_EQ(Shown(c.character, true), c.utf8) << int{c.character};
    EXPECT_EQ(Shown(c.character, false), c.other) << int{c.character};
  }
}

// Whatever a cell holds, the terminal receives nothing it could act on.
TEST(Cp437Test, NoCharacterBecomesATerminalControl) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int character = 0; character < 256; ++character) {
    const char32_t code = Cp437ToUnicode(static_cast<std::uint8_t>(character));
    EXPECT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0)) << character;
    // Only the 8-bit output is checked byte by byte: UTF-8 continuation bytes may lie in 0x80 to
    // 0x9F, as in C3 9F for U+00DF, without being controls.
    for (const char byte : Shown(static_cast<std::uint8_t>(character), false)) {
      const auto value = static_cast<unsigned char>(byte);
      EXPECT_FALSE(value < 0x20 || (value >= 0x7F && value < 0xA0)) << character;
    }
  }
}

}  // namespace
}  // namespace corvenda
