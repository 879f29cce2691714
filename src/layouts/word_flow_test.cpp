/*
 * Checks the word flow in two ways. A table of worked cases gives the exact rows expected of Flow
 * or FlowWhereRowsMayStart, and also holds FlowTexts to Flow where no start is refused. Then 20000
 * random descriptions go through both FlowTexts and Flow, which must agree byte for byte. Flow
 * does not report overflowed or refused_start, so the second test works these out itself by
 * walking the same words column by column.
 */
#include "layouts/word_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvenda {
namespace {

// Both front() calls need something there: AddWords makes no empty word, and RowStarts asks only
// about a span that still holds a word.
bool NotAfterParenthesis(std::span<const std::string_view> words) { return words.front().front() != '('; }

// The cases fill this in member order, so one that sets line_end has to give starts_row first, if
// only as nullptr.
struct Case {
  const char* what;
  std::string first_prefix;
  // The last column a row may reach, itself included: "AB one two" takes 10 columns and fits an
  // end of 10.
  int first_end;
  std::string prefix;
  int end;
  // The description; each line of it a row of its own, in one buffer, as
  // an entry's rows stand in its text.
  std::string text;
  // None where the words cannot be flowed so.
  std::vector<std::string> rows;
  // Null sends the case through Flow and FlowTexts, a function through FlowWhereRowsMayStart.
  StartsRow starts_row = nullptr;
  std::string_view line_end = "\n";
};

TEST(FlowTest, FillsEachRowWithTheWordsThatFit) {
  const std::string long_word(20, 'x');
  // Two cases traced. With an end of 16, "AB one two" reaches column 10 and "(three)" would reach
  // 18; it may not start a row, so "two" moves down with it. With the tab, "bcdefg" fills columns
  // 3 to 8, the tab runs to 16 and "x" takes 17, so "y" would land on 19, past 18.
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
    // With <= an empty text still gives one empty row; the loop ends because the step past the
    // last row sets `at` to size + 1.
    for (std::size_t at = 0; at <= c.text.size();) {
      const std::size_t row_end = std::min(c.text.find('\n', at), c.text.size());
      AddWords(std::string_view(c.text).substr(at, row_end - at), words);
      at = row_end + 1;
    }
    // FlowTexts only notes a refused start and leaves the row where it is, so it can be held to
    // Flow but not to FlowWhereRowsMayStart.
    if (!c.starts_row) {
      // A stretch at a time, the same rows.
      std::vector<std::string_view> texts;
      for (std::size_t at = 0; at <= c.text.size();) {
        const std::size_t row_end = std::min(c.text.find('\n', at), c.text.size());
        texts.push_back(std::string_view(c.text).substr(at, row_end - at));
        at = row_end + 1;
      }
      const FlowedTexts stretches = FlowTexts(c.first_prefix, c.first_end, c.prefix, c.end, texts, c.line_end);
      const Rows rows = Flow(c.first_prefix, c.first_end, c.prefix, c.end, words, c.line_end);
      EXPECT_EQ(stretches.rows.text, rows.text) << c.what;
      EXPECT_EQ(stretches.rows.count, rows.count) << c.what;
    }
    const std::optional<Rows> flowed =
        c.starts_row ? FlowWhereRowsMayStart(c.first_prefix, c.first_end, c.prefix, c.end, words, c.line_end,
                                             c.starts_row)
                     : Flow(c.first_prefix, c.first_end, c.prefix, c.end, words, c.line_end);
    // An empty list of expected rows stands for nullopt, so the two must be empty together.
    ASSERT_EQ(flowed.has_value(), !c.rows.empty()) << c.what;
    if (!flowed) continue;
    const Rows& rows = *flowed;
    std::string text;
    // The line end goes between rows and not after the last; an empty `text` marks the first row.
    for (const std::string& row : c.rows) text += (text.empty() ? "" : std::string(c.line_end)) + row;
    EXPECT_EQ(rows.text, text) << c.what;
    EXPECT_EQ(rows.count, c.rows.size()) << c.what;
  }
}

// FlowTexts against Flow over the same words, for descriptions of every
// shape: words one space apart, runs of spaces, spaces at either end, tabs,
// words longer than a row, rows of no word; rooms from none to wide; and
// whether a row begins with a byte it is asked about.
TEST(FlowTextsTest, MakesTheRowsFlowMakesOfTheSameWords) {
  // A fixed seed repeats the same trials from run to run, so the trial number in a failure is
  // enough to find it again.
  std::mt19937 random(36);
  const auto pick = [&](int least, int most) { return std::uniform_int_distribution<int>(least, most)(random); };
  // Asked of a row's text: a letter before any "(" or blank.
  const PlainStart plain_start = [](std::string_view text) {
    // Where there is no "(" or blank, find_first_of gives npos, the largest value, and a letter
    // found still counts as before it. Text taken here never begins with "(", so starts_row would
    // accept it as well: skipping that question cannot change refused_start.
    const std::size_t letter = text.find_first_of("abcdefghijklmnopqrstuvwxyz");
    return letter != std::string_view::npos && letter < text.find_first_of("( \t");
  };
  // Not a word that begins with "(" before another word.
  const StartsRow starts_row = [](std::span<const std::string_view> words) {
    // The answer depends on the words that follow, so FlowTexts must hand over those of the later
    // texts too: a "(" word that ends its text is accepted only if no other text adds a word.
    return words.front().front() != '(' || words.size() == 1;
  };
  for (int trial = 0; trial < 20000; ++trial) {
    std::vector<std::string> texts(static_cast<std::size_t>(pick(1, 4)));
    for (std::string& text : texts) {
      // No words leaves a text empty or all spaces, which must add nothing to the rows.
      const int words = pick(0, 12);
      if (pick(0, 3) == 0) text.append(static_cast<std::size_t>(pick(1, 3)), ' ');
      for (int w = 0; w < words; ++w) {
        // About one gap in six is two to four spaces wide, which sends the whole text word by
        // word; texts with single gaps and no tab go by stretches.
        if (w > 0) text.append(pick(0, 5) == 0 ? static_cast<std::size_t>(pick(2, 4)) : 1, ' ');
        const int length = pick(0, 9) == 0 ? pick(10, 40) : pick(1, 8);
        for (int b = 0; b < length; ++b) {
          const int kind = pick(0, 60);
          // Of 61 equally likely values one gives a tab, two a "(", one a quote and the rest
          // letters, so many texts stay free of tabs.
          text += kind == 0 ? '\t' : kind < 3 ? '(' : kind == 3 ? '"' : static_cast<char>('a' + b % 26);
        }
      }
      if (pick(0, 3) == 0) text.append(static_cast<std::size_t>(pick(1, 3)), ' ');
    }
    const std::string first_prefix = std::string(static_cast<std::size_t>(pick(1, 20)), 'N') + (pick(0, 9) == 0 ? "\t" : " ");
    // Up to 33 spaces against an end as low as 5: the prefix alone may pass the row's end, leaving
    // no room, and each word must still get a row.
    const std::string prefix = pick(0, 9) == 0 ? "\t" : std::string(static_cast<std::size_t>(pick(0, 33)), ' ');
    const int first_end = pick(5, 80), end = pick(5, 80);
    const std::string_view line_end = pick(0, 1) ? "\r\n" : "\n";
    Words words;
    std::vector<std::string_view> views;
    for (const std::string& text : texts) {
      AddWords(text, words);
      // The views and the word list point into `texts`, which must stay unchanged until the trial
      // ends.
      views.push_back(text);
    }
    const FlowedTexts stretches =
        FlowTexts(first_prefix, first_end, prefix, end, views, line_end, starts_row, plain_start);
    const Rows rows = Flow(first_prefix, first_end, prefix, end, words, line_end);
    ASSERT_EQ(stretches.rows.text, rows.text) << trial;
    ASSERT_EQ(stretches.rows.count, rows.count) << trial;
    // What it says of the words, from the rows Flow made.
    bool overflowed = false, refused_start = false;
    // From here column and limit follow the row being filled, under the same rule as Flow: a word
    // joins the row if it ends at or before the limit after one space.
    int column = LastColumn(first_prefix), limit = first_end;
    for (std::size_t k = 0; k < words.list.size(); ++k) {
      const std::string_view word = words.list[k];
      // The first word follows the prefix directly, without a space of its own.
      const int after_space = k == 0 ? column : column + 1;
      int longer = after_space;
      for (const char byte : word) longer = byte == '\t' ? AfterTab(longer + 1) - 1 : longer + 1;
      if (k == 0 || longer > limit) {
        if (k != 0) {
          column = LastColumn(prefix);
          limit = end;
          // Asking plain_start about the word alone gives the same answer as the rest of the text,
          // since its search is settled by the first space at the latest.
          refused_start = refused_start ||
                          (!plain_start(word) && !starts_row(std::span(words.list).subspan(k)));
          longer = column;
          for (const char byte : word) longer = byte == '\t' ? AfterTab(longer + 1) - 1 : longer + 1;
        }
        // Only a word that begins a row can pass the limit; one that joins a row has just been
        // found to fit.
        overflowed = overflowed || longer > limit;
      }
      column = longer;
    }
    EXPECT_EQ(stretches.overflowed, overflowed) << trial;
    EXPECT_EQ(stretches.refused_start, refused_start) << trial;
  }
}

}  // namespace
}  // namespace corvenda
