/*
 * Checks the cleaning of a description's text on strings alone, without any archive. Sauce and
 * Lines build members of known shape, and JoinedWords works out the expected words by a simpler
 * way than the code under test. The first test covers what is dropped or kept, the other two the
 * limits of 10 lines and 1,000 bytes.
 */
#include "archive/description_text.h"

#include <gtest/gtest.h>

#include <string>

namespace corvenda {
namespace {

using namespace std::string_literals;

// A SAUCE record of 128 bytes with `comments` lines in its comment block.
std::string Sauce(int comments) {
  std::string record = "SAUCE00" + std::string(121, ' ');
  // The count replaces a space, which would otherwise be read as 32 comment lines. Sauce(2) puts 5
  // + 128 = 133 bytes of block before the record.
  record[104] = static_cast<char>(comments);
  std::string block;
  if (comments > 0) block = "COMNT" + std::string(64 * static_cast<std::size_t>(comments), 'c');
  return block + record;
}

std::string Lines(int count, std::size_t width) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    std::string line = "L" + std::to_string(i);
    while (line.size() < width) line += " word";
    lines += line.substr(0, width) + "\r\n";
  }
  return lines;
}

// The words of plain lines, spaces and CR LF between them, joined by one
// space.
std::string JoinedWords(const std::string& lines) {
  std::string words;
  std::string word;
  // The added space ends the last word, which would otherwise never be moved into `words`.
  for (const char byte : lines + " ") {
    if (byte != ' ' && byte != '\r' && byte != '\n') {
      word += byte;
    } else if (!word.empty()) {
      words += (words.empty() ? "" : " ") + word;
      word.clear();
    }
  }
  return words;
}

TEST(DescriptionTextTest, KeepsTheWordsOfTheAuthor) {
  struct Case {
    const char* what;
    std::string member;
    DescriptionText cleaned;
  };
  const std::string twelve = Lines(12, 60);
  const std::string ten = Lines(10, 60);
  // Some literals are split because a hex escape takes in every hex digit after it: "\x02c" would
  // be one character. "SAUCE00 early" has 217 bytes, so a record could start no earlier than 217 -
  // 128 = 89, and the word at 0 stays text. Blank lines past the tenth leave `cut` false, as no
  // word is lost there.
  const Case cases[] = {
      {"plain lines", "NEWTOOL v1.0\r\n  A tool   for sysops\r\n", {"NEWTOOL v1.0 A tool for sysops", false}},
      {"LF and CR line ends", "one\ntwo\rthree\r\n\r\nfour", {"one two three four", false}},
      {"tabs are spaces", "a\tb\t\tc", {"a b c", false}},
      {"control bytes dropped", "ab\x01\x02" "c\x7F" "d\0e"s, {"abcde", false}},
      {"code page 437 kept", "\xC9\xCD\xBB Caf\x82 \xFF\xFE", {"\xC9\xCD\xBB Caf\x82 \xFF\xFE", false}},
      {"up to a Ctrl-Z", "words\r\n\x1A" "after the end\r\n", {"words", false}},
      {"ANSI colours", "\x1b[1;33mBright\x1b[0m \x1b[40;37mtext\x1b[K", {"Bright text", false}},
      {"ANSI cursor moves", "a\x1b[2Cb\x1b[s\x1b[u\x1b[?25lc", {"abc", false}},
      {"a lone ESC", "a\x1b" "b \x1b", {"ab", false}},
      {"ESC [ cut short by a line end", "a\x1b[12\r\nb", {"a b", false}},
      {"ESC [ with an intermediate byte", "a\x1b[1 qb", {"ab", false}},
      {"SAUCE without comments", "the art\r\n" + Sauce(0), {"the art", false}},
      {"SAUCE with its comment block", "the art\r\n" + Sauce(2), {"the art", false}},
      {"SAUCE00 early is text", "SAUCE00 is a word" + std::string(200, ' '), {"SAUCE00 is a word", false}},
      {"SAUCE after a Ctrl-Z", "the art\x1a" + Sauce(1), {"the art", false}},
      {"ten lines whole", ten, {JoinedWords(ten), false}},
      {"blank lines past the tenth", ten + "\r\n \t\x1b[0m\r\n", {CleanDescription(ten).words, false}},
      {"words past the tenth line", ten + "eleven\r\n", {CleanDescription(ten).words, true}},
      {"nothing", "", {"", false}},
      {"only controls", "\x1b[0m\x01\r\n\t", {"", false}},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanDescription(c.member), c.cleaned) << c.what;
}

TEST(DescriptionTextTest, TwelveLinesOfSixtyAreCutAfterTheTenth) {
  const DescriptionText cleaned = CleanDescription(Lines(12, 60));
  EXPECT_TRUE(cleaned.cut);
  EXPECT_EQ(cleaned.words, CleanDescription(Lines(10, 60)).words);
  EXPECT_TRUE(cleaned.words.starts_with("L1 word word"));
  EXPECT_NE(cleaned.words.find("L10 "), std::string::npos);
  EXPECT_EQ(cleaned.words.find("L11"), std::string::npos);
}

TEST(DescriptionTextTest, AThousandBytesAtMostCutAfterAWord) {
  struct Case {
    const char* what;
    std::string member;
    std::size_t size;
    bool cut;
  };
  // 998 nines, a space and "x" make exactly 1,000. With "xy" the sum is 1,001, so that word is
  // left out together with its space and 998 remain. Only a first word is ever split: after "a",
  // the long word is dropped whole.
  const std::string nines(998, '9');
  const Case cases[] = {
      {"exactly 1,000", nines + " x", 1000, false},
      {"one past", nines + " xy", 998, true},
      {"one long word", std::string(1500, 'w') + " after", 1000, true},
      {"a word of 1,000", std::string(1000, 'w'), 1000, false},
      {"a word of 1,001", std::string(1001, 'w'), 1000, true},
      {"a long word after one", "a " + std::string(1500, 'w'), 1, true},
  };
  for (const Case& c : cases) {
    const DescriptionText cleaned = CleanDescription(c.member);
    EXPECT_EQ(cleaned.words.size(), c.size) << c.what;
    EXPECT_EQ(cleaned.cut, c.cut) << c.what;
    EXPECT_FALSE(cleaned.words.ends_with(' ')) << c.what;
  }
  // Many short words: as many as fit, each whole.
  const std::string all = JoinedWords(Lines(10, 200));
  const DescriptionText cleaned = CleanDescription(Lines(10, 200));
  EXPECT_TRUE(cleaned.cut);
  EXPECT_LE(cleaned.words.size(), 1000u);
  // The longest word here has 4 bytes, so one is refused only when size + 1 + 4 passes 1,000, that
  // is from 996 on.
  EXPECT_GT(cleaned.words.size(), 990u);
  // The space after the prefix proves that the cut fell at the end of a word and not inside one.
  EXPECT_TRUE(all.starts_with(cleaned.words + " ")) << cleaned.words;
}

}  // namespace
}  // namespace corvenda
