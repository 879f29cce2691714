/*
 * Holds RewrapEntry first to results spelled out column by column, then to ReferenceRewrap, which
 * rebuilds the line at every space. The fixed cases cover the length limit, the collapse, the cut,
 * the rounding of the padding and both kinds of failure. Others feed a result back in, since a
 * re-wrapped line has to be recognised and its old padding undone before it is padded again.
 */
#include "rewrap/rewrap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "rewrap/lines_testing.h"
#include "rewrap/rewrap_testing.h"

namespace corvenda {
namespace {

using namespace test_lines;

TEST(RewrapEntryTest, LinesOfSixtyBytesOrFewerStayUnchanged) {
  // The runs of spaces at the start and end show that a short line is not even collapsed or
  // stripped.
  for (const std::string& line : {std::string(), std::string(60, 'x'), MakeLine(60, {{45, 60}}),
                                  Blanks(60), MakeLine(59, {{1, 10}, At(30)})}) {
    EXPECT_EQ(Rewrap(line, 0), line);
    EXPECT_EQ(Rewrap(line, 40000), line) << "no padding is computed for a short line";
  }
}

// The padding is 93 + indent - split: R is cut after column 56, so indent 0 gives 37 spaces and
// indent 5 gives 42.
TEST(RewrapEntryTest, ResultsAreMadeOfTheRightColumns) {
  struct Case {
    const char* what;
    std::string line;
    Real indent;
    std::string expected;
  };
  const std::string r61a = MakeLine(61, {At(13), At(30), At(55)});
  const std::string r61b = MakeLine(61, {At(13), At(30), At(60)});
  // The scan meets this run at column 61 but strips it on both sides, so one space is left at
  // column 58. The cut falls there with 93 - 58 = 35 spaces, 36 with the one kept.
  const std::string across = MakeLine(80, {At(13), At(30), At(45), {58, 63}, At(70)});
  const std::string after = MakeLine(80, {At(13), At(30), At(45), At(55), At(66), {70, 72}});
  const std::string after2 = MakeLine(80, {At(13), At(30), At(45), At(55), {64, 65}});
  const std::string before = MakeLine(80, {At(13), At(30), {40, 41}, At(66)});
  // The first rejoin, at column 66, also strips the four leading spaces. That moves the space at
  // column 58 to 54, and the padding is 39 instead of 35.
  const std::string lead = MakeLine(78, {{1, 4}, At(17), At(30), At(41), At(52), At(58), At(66),
                                         At(72)});
  const std::string lead_kept = MakeLine(70, {{1, 4}, At(17), At(30), At(41), At(52), At(58)});
  // The rejoin at column 61 finds nothing to its right and leaves 50 bytes and one space. The cut
  // after column 51 adds 42 spaces, and no tail follows.
  const std::string trail = MakeLine(70, {At(13), At(30), At(45), {51, 70}});
  const std::string trail2 = MakeLine(66, {At(13), At(30), At(55), {62, 66}});
  const std::vector<Case> cases = {
      {"R, indent 0", kR, 0, Columns(kR, 1, 56) + Blanks(37) + Columns(kR, 57, 82)},
      {"R, indent 5", kR, 5, Columns(kR, 1, 56) + Blanks(42) + Columns(kR, 57, 82)},
      {"61 bytes, split at 55", r61a, 0, Columns(r61a, 1, 55) + Blanks(38) + Columns(r61a, 56, 61)},
      {"61 bytes, split at 60", r61b, 0, Columns(r61b, 1, 60) + Blanks(33) + Columns(r61b, 61, 61)},
      {"run across column 61", across, 0,
       Columns(across, 1, 57) + Blanks(36) + Columns(across, 64, 80)},
      {"run after column 61", after, 0,
       Columns(after, 1, 55) + Blanks(38) + Columns(after, 56, 69) + " " + Columns(after, 73, 80)},
      {"two spaces after column 61", after2, 0,
       Columns(after2, 1, 55) + Blanks(38) + Columns(after2, 56, 63) + " " +
           Columns(after2, 66, 80)},
      {"run before column 61 stays", before, 0,
       Columns(before, 1, 41) + Blanks(52) + Columns(before, 42, 80)},
      {"leading spaces go", lead, 0, Columns(lead, 5, 58) + Blanks(39) + Columns(lead, 59, 78)},
      {"leading spaces stay without a space after 60", lead_kept, 0,
       Columns(lead_kept, 1, 58) + Blanks(35) + Columns(lead_kept, 59, 70)},
      {"trailing run leaves an empty tail", trail, 0, Columns(trail, 1, 50) + Blanks(43)},
      {"trailing run leaves one space", trail2, 0,
       Columns(trail2, 1, 55) + Blanks(38) + Columns(trail2, 56, 61) + " "},
      {"indent 2.5, even split", r61b, 2.5f, Columns(r61b, 1, 60) + Blanks(36) + Columns(r61b, 61, 61)},
      {"indent 2.5, odd split", r61a, 2.5f, Columns(r61a, 1, 55) + Blanks(40) + Columns(r61a, 56, 61)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rewrap(c.line, c.indent), c.expected) << c.what;
  }
}

TEST(RewrapEntryTest, TailLandsUnderTheDescriptionColumn) {
  // Column of the tail's first byte for each indent, over an even and an odd split.
  struct Case { Real indent; int even_split_column, odd_split_column; };
  const std::string even = MakeLine(75, {At(13), At(60), At(70)});
  const std::string odd = MakeLine(75, {At(13), At(55), At(70)});
  // Halves round to the even number, so the split decides where they go: indent 2.5 gives 35.5,
  // hence 36 spaces, after column 60 but 40.5, hence 40, after column 55. The tails start at
  // columns 97 and 96.
  for (const Case& c : {Case{0, 94, 94}, Case{5, 99, 99}, Case{0.5f, 95, 94}, Case{2.5f, 97, 96},
                        Case{2.4f, 96, 96}, Case{2.6f, 97, 97}, Case{13, 107, 107}}) {
    std::string e = Rewrap(even, c.indent);
    std::string o = Rewrap(odd, c.indent);
    EXPECT_EQ(e.find_first_not_of(' ', 60) + 1, static_cast<std::size_t>(c.even_split_column))
        << c.indent;
    EXPECT_EQ(o.find_first_not_of(' ', 55) + 1, static_cast<std::size_t>(c.odd_split_column))
        << c.indent;
  }
}

// The old padding reaches past column 60, so the collapse takes it back to one space and the line
// is cut afresh. This is why a result can be moved from one indent to another.
TEST(RewrapEntryTest, ASecondPassKeepsSingleSpacedLines) {
  const std::string r0 = Rewrap(kR, 0);
  const std::string r5 = Rewrap(kR, 5);
  ASSERT_EQ(r0.size(), 119u);
  ASSERT_EQ(r5.size(), 124u);
  EXPECT_EQ(Rewrap(r0, 0), r0);
  EXPECT_EQ(Rewrap(r0, 5), r5);
  EXPECT_EQ(Rewrap(r5, 0), r0);
}

TEST(RewrapEntryTest, LaterPassesSettleLinesThatAreNotSingleSpaced) {
  const std::string lead_kept = MakeLine(70, {{1, 4}, At(17), At(30), At(41), At(52), At(58)});
  // The first pass found no space after column 60 and kept the leading ones; its own padding now
  // triggers the rejoin that strips them.
  const std::string first = Rewrap(lead_kept, 0);
  ASSERT_EQ(first.size(), 105u);
  EXPECT_EQ(Rewrap(first, 0), Columns(lead_kept, 5, 58) + Blanks(39) + Columns(lead_kept, 59, 70));

  const std::string trail2 = MakeLine(66, {At(13), At(30), At(55), {62, 66}});
  EXPECT_EQ(Rewrap(Rewrap(trail2, 0), 0).size(), 99u);

  // The run before the cut joins the padding in the second pass and shrinks with it to one space.
  // The word from columns 60 and 61 then fits on the first row, and the cut moves to column 58.
  const std::string word = MakeLine(80, {At(13), At(30), At(45), {55, 59}, At(62), At(70)});
  const std::string pass1 = Rewrap(word, 0);
  const std::string pass2 = Rewrap(pass1, 0);
  EXPECT_EQ(pass1, Columns(word, 1, 59) + Blanks(34) + Columns(word, 60, 80));
  EXPECT_EQ(pass2, Columns(word, 1, 55) + Columns(word, 60, 61) + " " + Blanks(35) +
                       Columns(word, 63, 80));
  EXPECT_EQ(Rewrap(pass2, 0), pass2);
}

TEST(RewrapEntryTest, LongLineWithoutASpaceToCutAtKeepsItsWords) {
  const std::string word(70, 'W');
  EXPECT_EQ(Rewrap(word, 0), word);
  // A line cut before it must not lend it its split column.
  Rewrap(kR, 0);
  EXPECT_EQ(Rewrap(word, 0), word);
  // Spaces only after column 60 are still reduced.
  const std::string late = MakeLine(80, {{66, 68}, At(75)});
  EXPECT_EQ(Rewrap(late, 0), Columns(late, 1, 65) + " " + Columns(late, 69, 80));
}

TEST(RewrapEntryTest, LargeIndentsFail) {
  struct Case { Real indent; FailureKind kind; };
  // R takes 37 + indent spaces. 32,730 gives 32,767, which fits in 16 bits but not in a text with
  // the line's 82 bytes; half a space more rounds to 32,768 and overflows.
  for (const Case& c : {Case{32730, FailureKind::kStringTooLong},
                        Case{32730.5f, FailureKind::kOverflow}, Case{40000, FailureKind::kOverflow},
                        Case{32675, FailureKind::kStringTooLong},
                        Case{3.0e38f, FailureKind::kOverflow}}) {
    EXPECT_EQ(OutcomeOf(RewrapEntry, kR, c.indent).second, c.kind) << c.indent;
  }
  // At the limit: 82 bytes and 93 + 32,648 - 56 spaces make 32,767 bytes; one more fails.
  EXPECT_EQ(OutcomeOf(RewrapEntry, kR, 32648).first->size(), 32767u);
  EXPECT_EQ(OutcomeOf(RewrapEntry, kR, 32649).second, FailureKind::kStringTooLong);
}

TEST(RewrapEntryTest, MatchesTheStepByStepRuleOnRandomLines) {
  std::mt19937 random(20261222);
  // With indent 32,730 a cut after column 56 or later fails as too long and an earlier one as an
  // overflow, so the order of the two checks is compared as well.
  const std::vector<Real> indents = {0, 0.5f, 2.5f, 5, 13, 32730, 32730.5f};
  auto random_line = [&](int length) { return RandomLine(random, length); };
  std::uniform_int_distribution<int> lengths(0, 400);
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string line = random_line(lengths(random));
    for (Real indent : indents) {
      ASSERT_EQ(OutcomeOf(RewrapEntry, line, indent), OutcomeOf(ReferenceRewrap, line, indent))
          << "indent " << indent << " line [" << line << "]";
      ++compared;
    }
  }
  // The reference copies the whole line at each space it meets, so only a few lines of this length
  // are tried. The repeated length draws a different line.
  for (int length : {32700, 32767, 32767}) {
    std::string line = random_line(length);
    for (Real indent : {0.0f, 5.0f}) {
      ASSERT_EQ(OutcomeOf(RewrapEntry, line, indent), OutcomeOf(ReferenceRewrap, line, indent));
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace corvenda
