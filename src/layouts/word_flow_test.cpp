#include "layouts/word_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvenda {
namespace {

bool NotAfterParenthesis(std::span<const std::string_view> words) { return words.front().front() != '('; }

struct Case {
  const char* what;
  std::string first_prefix;
  int first_end;
  std::string prefix;
  int end;
  // The description; each line of it a row of its own, in one buffer, as
  // an entry's rows stand in its text.
  std::string text;
  // None where the words cannot be flowed so.
  std::vector<std::string> rows;
  StartsRow starts_row = nullptr;
  std::string_view line_end = "\n";
};

TEST(FlowTest, FillsEachRowWithTheWordsThatFit) {
  const std::string long_word(20, 'x');
  const Case cases[] = {
      {"words that fit stay on the first row", "NAME  ", 30, "  ", 30, "one two three", {"NAME  one two three"}},
      {"the first row and the others end where each is told", "AB ", 20, "  ", 10, "one two three four five",
       {"AB one two three", "  four", "  five"}},
      {"a word that reaches the end fits; CR LF", "AB ", 10, "  ", 10, "one two six", {"AB one two", "  six"},
       nullptr, "\r\n"},
      {"a word longer than a row stands alone, whole", "A ", 10, "  ", 10, "a " + long_word + " b",
       {"A a", "  " + long_word, "  b"}},
      {"on the first row too", "A ", 10, "  ", 10, long_word + " b", {"A " + long_word, "  b"}},
      {"a row that may not start so begins a word earlier", "AB ", 16, "  ", 16, "one two (three) four",
       {"AB one", "  two (three)", "  four"}, NotAfterParenthesis},
      {"and earlier again", "AB ", 20, "  ", 20, "one two (three) (four) five",
       {"AB one", "  two (three) (four)", "  five"}, NotAfterParenthesis},
      {"none where the row above would be empty", "AB ", 8, "  ", 8, "(one) (two)", {}, NotAfterParenthesis},
      {"the first word is never held back", "AB ", 10, "  ", 10, "(one) two", {"AB (one)", "  two"},
       NotAfterParenthesis},
      {"a tab in a word counts to the next multiple of 8", "A ", 18, "  ", 18, "bcdefg\tx y",
       {"A bcdefg\tx", "  y"}},
      {"a tab in the prefix too", "A ", 6, "\t", 12, "one two three", {"A one", "\ttwo", "\tthree"}},
      {"words further apart come one space apart", "AB ", 30, "  ", 30, "one  two three", {"AB one two three"}},
      {"so do the words of two rows", "AB ", 30, "  ", 30, "one two\nthree four", {"AB one two three four"}},
  };
  for (const Case& c : cases) {
    Words words;
    for (std::size_t at = 0; at <= c.text.size();) {
      const std::size_t row_end = std::min(c.text.find('\n', at), c.text.size());
      AddWords(std::string_view(c.text).substr(at, row_end - at), words);
      at = row_end + 1;
    }
    const std::optional<Rows> flowed =
        c.starts_row ? FlowWhereRowsMayStart(c.first_prefix, c.first_end, c.prefix, c.end, words, c.line_end,
                                             c.starts_row)
                     : Flow(c.first_prefix, c.first_end, c.prefix, c.end, words, c.line_end);
    ASSERT_EQ(flowed.has_value(), !c.rows.empty()) << c.what;
    if (!flowed) continue;
    const Rows& rows = *flowed;
    std::string text;
    for (const std::string& row : c.rows) text += (text.empty() ? "" : std::string(c.line_end)) + row;
    EXPECT_EQ(rows.text, text) << c.what;
    EXPECT_EQ(rows.count, c.rows.size()) << c.what;
  }
}

}  // namespace
}  // namespace corvenda
