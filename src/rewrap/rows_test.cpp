/*
 * Checks the two rules that carry a re-wrap through every screen row, RewrapEntryAllRows with
 * padding and RewrapEntryLines with line breaks. Fixed cases spell out the expected bytes by
 * column. Random and sample lines are then held against the step-by-step reference rule, against a
 * second pass, and against each other. For that last comparison PaddedFromLines turns stored lines
 * back into padded rows, while JoinedLines reads them back into one entry.
 */
#include "rewrap/rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "rewrap/continuation.h"
#include "rewrap/lines_testing.h"
#include "rewrap/rewrap.h"
#include "rewrap/rewrap_testing.h"

namespace corvenda {
namespace {

using namespace test_lines;

// A Failure passes straight through here, so inputs that are expected to fail go through OutcomeOf
// instead.
std::string RewrapAllRows(const std::string& line, Real indent) {
  return std::string(RewrapEntryAllRows(Text(line), indent).Bytes());
}

// In these cases the first row is cut after column 56, 55 or 60, and the
// tail T starts in the next column at screen column 14 + s of the second
// row, where s is the indent the padding gave. Tail position k is column
// split + k of the line. A row holds W = 47 - s bytes of the tail, up to
// screen column 60.
TEST(RewrapEntryAllRowsTest, ResultsAreMadeOfTheRightColumns) {
  struct Case {
    const char* what;
    std::string line;
    Real indent;
    std::string expected;
  };
  // All spaces here stand alone, so collapsing moves nothing and the columns of the input can be
  // used for the result. At indent 0 the padding is 31 + 0 + (62 - 56) = 37 spaces, and a row of
  // 47 bytes gets 33 more to fill 80.
  const std::string rows =
      MakeLine(180, {At(13), At(56), At(80), At(103), At(130), At(149), At(165)});
  // The column of the cut decides which way a half indent rounds, since halves go to the even
  // number. After column 55, 31 + 2.5 + 7 = 40.5 gives 40 spaces; after column 60, 31 + 2.5 + 2 =
  // 35.5 gives 36.
  const std::string odd = MakeLine(130, {At(13), At(55), At(98), At(100)});
  const std::string even = MakeLine(130, {At(13), At(60), At(102), At(105)});
  // In this line and the next two, the first space of the tail is at position 60, 67 and 68. At
  // indent 0 position k shows in screen column 13 + k, so 67 is the last position that still
  // allows a cut.
  const std::string word_fits = MakeLine(150, {At(13), At(56), At(116)});
  const std::string word_to_80 = MakeLine(150, {At(13), At(56), At(123)});
  // The spaces at 130 and 140 would allow more cuts, but the loop stops at the first word that
  // does not fit, so they must stay untouched.
  const std::string word_too_long = MakeLine(200, {At(13), At(56), At(124), At(130), At(140)});
  // Tails of 47 and 48 bytes lie on both sides of W at indent 0. Both have the same space at
  // column 80, so only the length decides whether it is used.
  const std::string exactly_w = MakeLine(103, {At(13), At(56), At(80)});
  const std::string one_past_w = MakeLine(104, {At(13), At(56), At(80)});
  // The tail's spaces end pieces of 6, 4 and 24 bytes. With W 1 a row starts in screen column 60
  // and can take 21 bytes with its space, so the first two pieces are cut and the third is not.
  const std::string short_words = MakeLine(100, {At(13), At(56), At(62), At(66), At(90)});
  const std::string run = MakeLine(150, {At(13), At(56), {90, 92}, At(110)});
  // No cut does not mean no change: the run at 66 to 68 still shrinks to one space, so the result
  // is two bytes shorter than the line.
  const std::string uncut = MakeLine(150, {{66, 68}, At(75), At(120)});
  const std::vector<Case> cases = {
      {"indent 0, W 47: cut after the space in screen column 60 (T47, column 103), then "
       "after T46 (column 149) of the next row",
       rows, 0,
       Columns(rows, 1, 56) + Blanks(37) + Columns(rows, 57, 103) + Blanks(33) +
           Columns(rows, 104, 149) + Blanks(34) + Columns(rows, 150, 180)},
      {"indent 5, W 42: cut after columns 80, 103, 130 and 165", rows, 5,
       Columns(rows, 1, 56) + Blanks(42) + Columns(rows, 57, 80) + Blanks(56) +
           Columns(rows, 81, 103) + Blanks(57) + Columns(rows, 104, 130) + Blanks(53) +
           Columns(rows, 131, 165) + Blanks(45) + Columns(rows, 166, 180)},
      {"indent 2.5, odd split 55: 40 spaces give s 2, W 45: cut after T45 (column 100)", odd, 2.5f,
       Columns(odd, 1, 55) + Blanks(40) + Columns(odd, 56, 100) + Blanks(35) +
           Columns(odd, 101, 130)},
      {"indent 3.5, odd split 55: 42 spaces give s 4, W 43: cut after T43 (column 98)", odd, 3.5f,
       Columns(odd, 1, 55) + Blanks(42) + Columns(odd, 56, 98) + Blanks(37) +
           Columns(odd, 99, 130)},
      {"indent 2.5, even split 60: 36 spaces give s 3, W 44: cut after T42 (column 102), "
       "not T45",
       even, 2.5f,
       Columns(even, 1, 60) + Blanks(36) + Columns(even, 61, 102) + Blanks(38) +
           Columns(even, 103, 130)},
      {"indent 3.5, even split 60: 36 spaces give s 3 as well", even, 3.5f,
       Columns(even, 1, 60) + Blanks(36) + Columns(even, 61, 102) + Blanks(38) +
           Columns(even, 103, 130)},
      {"word longer than W: cut after its space at T60 (screen column 73)", word_fits, 0,
       Columns(word_fits, 1, 56) + Blanks(37) + Columns(word_fits, 57, 116) + Blanks(20) +
           Columns(word_fits, 117, 150)},
      {"word longer than W: its space at T67 falls on screen column 80", word_to_80, 0,
       Columns(word_to_80, 1, 56) + Blanks(37) + Columns(word_to_80, 57, 123) + Blanks(13) +
           Columns(word_to_80, 124, 150)},
      {"word longer than W: its space at T68 is past the row, the rest stays whole", word_too_long,
       0, Columns(word_too_long, 1, 56) + Blanks(37) + Columns(word_too_long, 57, 200)},
      {"tail of exactly W bytes stays on its row", exactly_w, 0,
       Columns(exactly_w, 1, 56) + Blanks(37) + Columns(exactly_w, 57, 103)},
      {"tail of W + 1 bytes is cut", one_past_w, 0,
       Columns(one_past_w, 1, 56) + Blanks(37) + Columns(one_past_w, 57, 80) + Blanks(56) +
           Columns(one_past_w, 81, 104)},
      {"s 46, W 1: each word of up to 20 bytes gets a row, a 23-byte word does not", short_words,
       46,
       Columns(short_words, 1, 56) + Blanks(83) + Columns(short_words, 57, 62) + Blanks(74) +
           Columns(short_words, 63, 66) + Blanks(76) + Columns(short_words, 67, 100)},
      {"s 47, W 0: no further rows", short_words, 47,
       Columns(short_words, 1, 56) + Blanks(84) + Columns(short_words, 57, 100)},
      {"the tail is cut as collapsed: the run at 90 to 92 counts as one space", run, 0,
       Columns(run, 1, 56) + Blanks(37) + Columns(run, 57, 90) + Blanks(46) +
           Columns(run, 93, 110) + Blanks(62) + Columns(run, 111, 150)},
      {"no space by column 60: collapsed only, no rows", uncut, 0,
       Columns(uncut, 1, 65) + " " + Columns(uncut, 69, 150)},
      {"60 bytes stay as they are", Blanks(60), 0, Blanks(60)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewrapAllRows(c.line, c.indent), c.expected) << c.what;
  }
}

// With a space at every 40th byte of the tail each row takes 40 bytes and
// becomes 80: 56 + 37 bytes before the tail, 408 rows, and a last row of 34
// bytes make 32,767.
TEST(RewrapEntryAllRowsTest, FailsWhenTheRowsMakeTheLineTooLong) {
  auto line_of = [](int length) {
    std::string line = MakeLine(length, {At(13), At(56)});
    // A window of 47 bytes holds the space at byte 40 but not the one at byte 80, so each cut
    // takes exactly 40 bytes. The last space, in column 16376, leaves 34 bytes of a 16,410-byte
    // line.
    for (int column = 56 + 40; column <= 56 + 408 * 40; column += 40) line[column - 1] = ' ';
    return line;
  };
  const std::string fits = line_of(16410);
  // One byte more makes the last row 35 bytes and the result 32,768, one past the limit.
  const std::string over = line_of(16411);
  const Outcome fitting = OutcomeOf(RewrapEntryAllRows, fits, 0);
  ASSERT_TRUE(fitting.first);
  EXPECT_EQ(fitting.first->size(), 32767u);
  EXPECT_EQ(fitting.first->substr(32767 - 34), Columns(fits, 16377, 16410));
  EXPECT_EQ(OutcomeOf(RewrapEntryAllRows, over, 0).second, FailureKind::kStringTooLong);
  // RewrapEntry adds just its 37 spaces, 16,448 bytes in all, so the failure above comes from the
  // rows and not from the first cut.
  EXPECT_TRUE(OutcomeOf(RewrapEntry, over, 0).first) << "RewrapEntry's result fits";
  // RewrapEntry failing fails this one the same way.
  EXPECT_EQ(OutcomeOf(RewrapEntryAllRows, kR, 32649).second, FailureKind::kStringTooLong);
  // The two indents fail at different steps. With 32649 the count of spaces still fits in 16 bits
  // and the finished line is too long; with 40000 the count itself does not fit.
  EXPECT_EQ(OutcomeOf(RewrapEntryAllRows, kR, 40000).second, FailureKind::kOverflow);
}

// Words of 1 to 70 letters, most of them short, one space between them.
std::string RandomSingleSpacedLine(std::mt19937& random, int length) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::string line;
  // The length is a floor, not an exact size: the last word is added whole and can carry the line
  // up to 70 bytes past it. A length of 0 gives an empty line.
  while (static_cast<int>(line.size()) < length) {
    if (!line.empty()) line += ' ';
    // Words of 67 letters or more put their space past the end of the row at indent 0, so some
    // lines also reach the case where the rest stays whole.
    const int letters = percent(random) < 90 ? 1 + percent(random) % 12 : 1 + percent(random) % 70;
    line.append(static_cast<std::size_t>(letters), static_cast<char>('a' + percent(random) % 26));
  }
  return line;
}

// Lines whose words are one space apart from the description column on,
// from the sample listing and made up. The sample's own lines have no more
// than 84 bytes and seldom fill a third row, so each file's description
// lines are joined into one.
std::vector<std::string> SingleSpacedLines() {
  std::vector<std::string> lines;
  for (std::string& entry : JoinedListingEntries(CORVENDA_CORPUS_DIR "/bfds/FILES.BBS")) {
    // Offset 13 skips the padding after a short name, which is a run of spaces by design. A name
    // without a description ends in a space and is left out. The entries are never empty, so
    // back() has a byte to read.
    if (entry.find("  ", 13) == std::string::npos && entry.back() != ' ') {
      lines.push_back(std::move(entry));
    }
  }
  // Counted before the made-up lines are added, because an unreadable sample gives an empty list
  // and 1500 random lines would hide that.
  EXPECT_GT(lines.size(), 750u) << "the sample listing is missing or changed";
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> lengths(0, 2000);
  for (int i = 0; i < 1500; ++i) lines.push_back(RandomSingleSpacedLine(random, lengths(random)));
  return lines;
}

// Collapsing shrinks the padding of each row back to one space, so a second pass meets the same
// words and cuts them in the same places.
TEST(RewrapEntryAllRowsTest, ASecondPassKeepsSingleSpacedLines) {
  int carried = 0;
  for (const std::string& line : SingleSpacedLines()) {
    for (Real indent : {0.0f, 2.5f, 3.5f, 5.0f, 13.0f, 46.0f}) {
      const std::string once = RewrapAllRows(line, indent);
      ASSERT_EQ(RewrapAllRows(once, indent), once)
          << "indent " << indent << " line [" << line << "]";
      // Counts the pairs of line and indent where the further rows changed something. Lines too
      // short to cut pass the check above trivially, so the floor after the loop makes sure enough
      // real cuts were tested.
      if (once != Rewrap(line, indent)) ++carried;
    }
  }
  EXPECT_GT(carried, 5000) << "too few lines were carried past their second row";
}

// The rows leave no trace for a later run of the plain rule: their padding collapses before the
// cut, so the carried result and the line itself end up the same.
TEST(RewrapEntryAllRowsTest, RewrapEntryOverTheResultGivesItsResultForTheLine) {
  for (const std::string& line : SingleSpacedLines()) {
    for (Real indent : {0.0f, 2.5f, 3.5f, 5.0f, 13.0f, 46.0f}) {
      ASSERT_EQ(Rewrap(RewrapAllRows(line, indent), indent), Rewrap(line, indent))
          << "indent " << indent << " line [" << line << "]";
    }
  }
}

TEST(RewrapEntryAllRowsTest, MatchesTheStepByStepRuleOnRandomLines) {
  std::mt19937 random(20261224);
  // The ends matter most. 46 leaves one byte a row and 47 none. -20 lets a row take up to 87
  // bytes, more than the 80 it can be padded to. 32730 asks for 32823 - split spaces, which
  // overflows 16 bits for a cut before column 56 and is too long for a text otherwise.
  const std::vector<Real> indents = {0, 2.5f, 3.5f, 5, 13, 40, 46, 47, -20, 32730};
  std::uniform_int_distribution<int> lengths(0, 600);
  for (int i = 0; i < 2000; ++i) {
    std::string line = RandomLine(random, lengths(random));
    for (Real indent : indents) {
      // Comparing outcomes, not just bytes, also holds the kind of failure to the reference.
      ASSERT_EQ(OutcomeOf(RewrapEntryAllRows, line, indent),
                OutcomeOf(ReferenceRewrapAllRows, line, indent))
          << "indent " << indent << " line [" << line << "]";
    }
  }
  // Here the length limit comes into play: 20,000 bytes cut into rows of 47 would need about
  // 34,000 bytes once padded.
  for (int length : {16000, 20000, 32767}) {
    std::string line = RandomLine(random, length);
    for (Real indent : {0.0f, 30.0f}) {
      ASSERT_EQ(OutcomeOf(RewrapEntryAllRows, line, indent),
                OutcomeOf(ReferenceRewrapAllRows, line, indent));
    }
  }
}

// The padded form of an entry's lines: each continuation line's text put
// where the screen row after the line before it shows it.
std::string PaddedFromLines(std::string_view lines) {
  std::string padded;
  std::size_t row = 0;
  // The last line ends at the size of the text, so adding 2 for the line break passes the bound
  // and ends the loop.
  for (std::size_t at = 0; at <= lines.size(); ++row) {
    const std::size_t end = std::min(lines.find("\r\n", at), lines.size());
    const std::string_view line = lines.substr(at, end - at);
    if (row == 0) {
      padded = line;
    } else {
      // The text's offset in its line is its offset in the screen row: 13 spaces on row 1 give
      // byte 93, the same place as 56 bytes and 37 spaces. The line must hold some byte other than
      // a space or bar, or the search finds nothing to start from.
      padded.resize(80 * row + line.find_first_not_of(" |"), ' ');
      padded += line.substr(line.find_first_not_of(" |"));
    }
    at = end + 2;
  }
  return padded;
}

TEST(RewrapEntryLinesTest, PutsEachRowOnALineOfItsOwn) {
  struct Case {
    const char* what;
    std::string line;
    Real indent;
    RuleContinuation form;
    std::string expected;
  };
  // The word nine ends in column 57 and ten would run to column 61, so the first row is cut after
  // column 58.
  const std::string words =
      "NAME.ZIP     one two three four five six seven eight nine ten eleven twelve thirteen "
      "fourteen fifteen sixteen seventeen";
  // Cut after column 58, an even one; `odd_cut` after column 59.
  const std::string odd_cut = "NAME.ZIP     one two three four five six seven eight ninet "
                              "ten eleven twelve thirteen fourteen fifteen";
  // The 60 letters put the next space at tail position 61, screen column 74: past column 60 but
  // still on the row. The 70 letters of the next line put it in column 84, off the row.
  const std::string word_to_80 = "NAME.ZIP     short words then " + std::string(60, 'w') + " end";
  const std::string word_too_long = "NAME.ZIP     short words then " + std::string(70, 'w') + " end";
  // Two cases guard less obvious rules. A line that cannot be cut keeps even its run of three
  // spaces, where the all-rows rule would collapse it. An entry already padded for indent 5 gives
  // the lines of indent 0, because the old padding collapses first.
  const std::vector<Case> cases = {
      {"indent 0: column 14", words, 0, {},
       "NAME.ZIP     one two three four five six seven eight nine\r\n"
       "             ten eleven twelve thirteen fourteen fifteen\r\n"
       "             sixteen seventeen"},
      {"indent 5: column 19", words, 5, {},
       "NAME.ZIP     one two three four five six seven eight nine\r\n"
       "                  ten eleven twelve thirteen fourteen\r\n"
       "                  fifteen sixteen seventeen"},
      {"marked at 20: 31 spaces, the mark, a space", words, 20, {'|'},
       "NAME.ZIP     one two three four five six seven eight nine\r\n"
       "                               | ten eleven twelve thirteen\r\n"
       "                               | fourteen fifteen sixteen\r\n"
       "                               | seventeen"},
      {"2.5 after a cut at an even column: column 17", words, 2.5f, {},
       "NAME.ZIP     one two three four five six seven eight nine\r\n"
       "                ten eleven twelve thirteen fourteen fifteen\r\n"
       "                sixteen seventeen"},
      {"2.5 after a cut at an odd column: column 16", odd_cut, 2.5f, {},
       "NAME.ZIP     one two three four five six seven eight ninet\r\n"
       "               ten eleven twelve thirteen fourteen fifteen"},
      {"indent 47: no further row, the rest one line", words, 47, {'|'},
       "NAME.ZIP     one two three four five six seven eight nine\r\n"
       "                                                          | ten eleven twelve thirteen "
       "fourteen fifteen sixteen seventeen"},
      {"a word too long for a row, its space on the row", word_to_80, 0, {},
       "NAME.ZIP     short words then\r\n"
       "             " + std::string(60, 'w') + "\r\n"
       "             end"},
      {"a word too long for a row, its space past it", word_too_long, 0, {},
       "NAME.ZIP     short words then\r\n"
       "             " + std::string(70, 'w') + " end"},
      {"60 bytes stay", words.substr(0, 60), 5, {}, words.substr(0, 60)},
      {"a first word too long stays", std::string(70, 'x') + "   y", 5, {}, std::string(70, 'x') + "   y"},
      {"a padded entry is cut again", std::string(RewrapEntry(Text(words), 5).Bytes()), 0, {},
       "NAME.ZIP     one two three four five six seven eight nine\r\n"
       "             ten eleven twelve thirteen fourteen fifteen\r\n"
       "             sixteen seventeen"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewrapEntryLines(Text(c.line), c.indent, c.form).Bytes(), c.expected) << c.what;
  }
}

// Words parted by single spaces, as most listing lines are.
std::string SingleSpacedLine(std::mt19937& random, int length) {
  std::string line;
  for (const char c : RandomLine(random, length)) {
    // A space is taken only after a non-space byte, which drops leading spaces and shortens runs
    // to one. The result can therefore be shorter than `length`.
    if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
  }
  return std::string(WithoutTrailingSpaces(line));
}

// An entry's lines joined back as a run reads them: each continuation line
// of the form to the line above.
std::string JoinedLines(std::string_view lines, RuleContinuation form) {
  Text joined;
  for (std::size_t at = 0, row = 0; at <= lines.size(); ++row) {
    const std::size_t end = std::min(lines.find("\r\n", at), lines.size());
    const std::string_view line = lines.substr(at, end - at);
    const std::optional<std::string_view> text = ContinuationText(line, form);
    // A line not recognized as a continuation starts the entry afresh and drops what was joined
    // before, so a wrongly formed line shows up as a mismatch in the caller.
    if (row == 0 || !text) {
      joined = Text(line);
    } else {
      JoinContinuation(joined, *text);
    }
    at = end + 2;
  }
  return std::string(joined.Bytes());
}

// Words parted by single spaces come back whole from their lines, in
// either form: a run with another number re-flows them, and the default
// rule over the joined entry gives what it gives over the line.
TEST(RewrapEntryLinesTest, JoinedBackTheLinesAreTheLine) {
  std::mt19937 random(20261226);
  std::uniform_int_distribution<int> lengths(61, 600);
  for (int i = 0; i < 1000; ++i) {
    // The prefix gives the entry a name at its first column, and its single space keeps the whole
    // line single-spaced.
    const std::string line = "NAME.ZIP " + SingleSpacedLine(random, lengths(random));
    for (const Real indent : {0.0f, 2.5f, 5.0f, 20.0f, 47.0f}) {
      for (const RuleContinuation form : {RuleContinuation{}, RuleContinuation{'|'}}) {
        const std::string lines(RewrapEntryLines(Text(line), indent, form).Bytes());
        // Each stored row loses the space it was cut after, so this holds only if joining puts
        // exactly one space back at each break.
        ASSERT_EQ(JoinedLines(lines, form), line) << indent << " [" << lines << "]";
      }
    }
  }
}

// Padded again, the lines are what the all-rows rule gives, and no line
// ends in a space.
TEST(RewrapEntryLinesTest, MatchesTheAllRowsRuleOnRandomLines) {
  std::mt19937 random(20261225);
  // At 500 bytes the padded form still fits: rows of at least 2 bytes make at most 250 rows, or
  // 20,000 bytes. Much longer lines could fail padded and yet fit as lines, which the check below
  // does not allow.
  std::uniform_int_distribution<int> lengths(0, 500);
  for (int i = 0; i < 1500; ++i) {
    const std::string line = SingleSpacedLine(random, lengths(random));
    for (const Real indent : {0.0f, 2.5f, 5.0f, 20.0f, 46.0f, 47.0f}) {
      for (const RuleContinuation form : {RuleContinuation{}, RuleContinuation{'|'}}) {
        const std::optional<std::string> all_rows = OutcomeOf(RewrapEntryAllRows, line, indent).first;
        std::optional<std::string> lines;
        // OutcomeOf passes a rule just a line and an indent, so this three-argument one is caught
        // by hand. The kind of failure is dropped; the next check asks only that both rules fail
        // or neither does.
        try {
          lines = std::string(RewrapEntryLines(Text(line), indent, form).Bytes());
        } catch (const Failure&) {
        }
        ASSERT_EQ(lines.has_value(), all_rows.has_value()) << line;
        if (!lines) continue;
        // No line break means no cut was made. With no runs to collapse, both rules must then give
        // the line back unchanged.
        if (lines->find("\r\n") == std::string::npos) {
          EXPECT_EQ(*lines, line);
          EXPECT_EQ(*all_rows, line);
          continue;
        }
        EXPECT_EQ(WithoutTrailingSpaces(PaddedFromLines(*lines)), WithoutTrailingSpaces(*all_rows))
            << indent << " [" << line << "]";
        // This finds a space before a line break, which the last line does not have, so its end is
        // checked separately.
        EXPECT_EQ(lines->find(" \r\n"), std::string::npos) << *lines;
        EXPECT_FALSE(lines->ends_with(' ')) << *lines;
      }
    }
  }
}

}  // namespace
}  // namespace corvenda
