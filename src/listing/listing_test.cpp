/*
 * Checks how the lines of a listing are merged into entries that span several lines, and how such
 * an entry is split again. The first two tests read bytes through ReadWholeListing, let one
 * function merge lines within the listing, then compare each entry's text, its number of lines
 * read, its end offset in the file and its exact mark. One merge gives a single flowing text, the
 * other keeps the line ends between the rows. The last test splits a text made by hand, with no
 * reading before it.
 */
#include "listing/listing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"
#include "layouts/layout_testing.h"
#include "listing/listing_reader.h"
#include "rewrap/rewrap_rule.h"

namespace corvenda {
namespace {

// Where line `n` of `lines` ends in their file, its line end included.
std::uint64_t EndOfLine(const std::vector<std::string>& lines, std::size_t n, std::string_view line_end) {
  std::uint64_t end = 0;
  // Line n itself counts, so the result is the offset just past its line end. Lines of 21, 19 and
  // 20 bytes end at 23 + 21 + 22 = 66 with CR LF, and at 63 with LF.
  for (std::size_t k = 0; k <= n; ++k) end += lines[k].size() + line_end.size();
  return end;
}

// The listing as a run reads it: one joining `form` as it reads it, or
// one read for its layout.
Listing Read(const std::string& bytes, const RewrapRule& rule, ListingUse use) {
  Listing listing;
  EXPECT_TRUE(ReadWholeListing(bytes, rule, use, listing));
  return listing;
}

// An entry expected after joining. last_line counts from 0 in the lines as read, so EndOfLine can
// turn it into the offset expected in the entry's end.
struct Joined {
  std::string text;
  int read_lines;
  // The line of the file it ends with.
  std::size_t last_line;
};

struct JoinCase {
  const char* what;
  // An empty form joins indented lines with no mark needed; one holding a character joins only
  // lines that carry that mark.
  RuleContinuation form;
  std::vector<std::string> lines;
  std::vector<Joined> entries;
  std::string_view line_end = "\r\n";
};

TEST(JoinContinuationLinesTest, JoinsEachContinuationLineToTheEntryAbove) {
  const std::string plain(13, ' ');
  const JoinCase cases[] = {
      {"plain lines, a mark and all, after the line above without its trailing spaces",
       {},
       {"A.ZIP        first   ", plain + "second", plain + "| third", "B.ZIP        x"},
       {{"A.ZIP        first second | third", 3, 2}, {"B.ZIP        x", 1, 3}}},
      {"the same with LF line ends",
       {},
       {"A.ZIP        first   ", plain + "second", plain + "| third", "B.ZIP        x"},
       {{"A.ZIP        first second | third", 3, 2}, {"B.ZIP        x", 1, 3}},
       "\n"},
      {"marked lines of their mark only, with spaces after it",
       {'|'},
       {"A.ZIP        first", "   | second", " |   third", "B.ZIP        x", plain + "plain", "   |glued",
        "   # other"},
       {{"A.ZIP        first second third", 3, 2},
        {"B.ZIP        x", 1, 3},
        {plain + "plain", 1, 4},
        {"   |glued", 1, 5},
        {"   # other", 1, 6}}},
      {"not the first line, nor one under an empty line",
       {},
       {plain + "top", "A.ZIP        a", "", plain + "under empty", "B.ZIP        b", plain + "joined"},
       {{plain + "top", 1, 0},
        {"A.ZIP        a", 1, 1},
        {"", 1, 2},
        {plain + "under empty", 1, 3},
        {"B.ZIP        b joined", 2, 5}}},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The form goes to the rule as well as to the join: a rule that joins lines needs them all
    // read into entries, where a listing decided in place would hold none to join.
    Listing listing = Read(Bytes(c.lines, c.line_end), RewrapRule(0, false, c.form), ListingUse::kStore);
    JoinContinuationLines(listing, c.form);
    EXPECT_EQ(listing.count, static_cast<int>(c.entries.size()));
    // A wrong count does not stop the test, so both bounds are needed to keep the indexing inside
    // the expected entries and the listing's count.
    for (std::size_t k = 0; k < c.entries.size() && k < static_cast<std::size_t>(listing.count); ++k) {
      const ListingEntry& entry = listing.entries[k];
      const Joined& expected = c.entries[k];
      EXPECT_EQ(entry.text.Bytes(), expected.text) << k;
      EXPECT_EQ(entry.read_lines, expected.read_lines) << k;
      EXPECT_EQ(entry.end, EndOfLine(c.lines, expected.last_line, c.line_end)) << k;
      EXPECT_EQ(entry.exact, expected.read_lines == 1) << k << ": a joined entry is written anew";
    }
  }
}

// The lines of a continued layout, in the entries they make: a title, an
// entry of two continuation lines, one of one, an empty line, a line of
// the continuation's form under it, three more entries. The first line of
// each entry is where it begins.
TEST(KeepRowsTogetherTest, MakesTheLayoutsContinuationLinesRowsOfTheEntryAbove) {
  const std::vector<std::vector<std::string>> entries = {
      {" Clip art of the CD"},
      {At({{1, "A.ZIP"}, {14, "one"}}), At({{14, "one more"}}), At({{14, "and more"}})},
      {At({{1, "B.ZIP"}, {14, "two"}}), At({{14, "two more"}})},
      {""},
      {At({{14, "not under an entry"}})},
      {At({{1, "C.ZIP"}, {14, "three"}}), At({{14, "three more"}})},
      {At({{1, "D.ZIP"}, {14, "four"}}), At({{14, "four more"}})},
      {At({{1, "E.ZIP"}, {14, "five"}}), At({{14, "five more"}})},
  };
  // Running sums of the row counts above: 0, then 0 + 1 = 1, 1 + 3 = 4, 4 + 2 = 6 and so on. An
  // entry added or resized above shifts the numbers after it.
  const std::vector<std::size_t> first_lines = {0, 1, 4, 6, 7, 8, 10, 12};
  std::vector<std::string> lines;
  for (const std::vector<std::string>& rows : entries) lines.insert(lines.end(), rows.begin(), rows.end());
  for (const LineEnds ends : {LineEnds::kCrLf, LineEnds::kLf}) {
    const std::string_view line_end = LineEndBytes(ends);
    SCOPED_TRACE(ends == LineEnds::kLf ? "LF" : "CR LF");
    Listing listing = Read(Bytes(lines, line_end), RewrapRule(), ListingUse::kReflow);
    ASSERT_EQ(listing.line_ends, ends);
    // The layout is taken while every line is still an entry of its own; KeepRowsTogether then
    // changes the listing, from 14 entries to 8.
    const Layout layout = ReadLayout(LinesOf(listing));
    ASSERT_EQ(layout.continuation.style, ContinuationStyle::kSpaces);
    EXPECT_EQ(KeepRowsTogether(listing, layout), first_lines);
    EXPECT_EQ(listing.count, static_cast<int>(entries.size()));
    for (std::size_t k = 0; k < entries.size() && k < static_cast<std::size_t>(listing.count); ++k) {
      const ListingEntry& entry = listing.entries[k];
      const std::vector<std::string>& rows = entries[k];
      std::string text = rows[0];
      // Rows are parted by the file's own line end, with none after the last row, so the expected
      // text differs between the LF and CR LF rounds.
      for (std::size_t r = 1; r < rows.size(); ++r) text += std::string(line_end) + rows[r];
      EXPECT_EQ(entry.text.Bytes(), text) << k;
      EXPECT_EQ(RowsOf(entry, ends), std::vector<std::string_view>(rows.begin(), rows.end())) << k;
      EXPECT_EQ(entry.read_lines, static_cast<int>(rows.size())) << k;
      EXPECT_EQ(entry.end, EndOfLine(lines, first_lines[k] + rows.size() - 1, line_end)) << k;
      EXPECT_EQ(entry.exact, rows.size() == 1) << k;
    }
  }
}

// A CR LF right after an LF stands inside its row.
TEST(RowsOfTest, AnLfCrLfStaysInsideItsRow) {
  ListingEntry entry;
  entry.text = Text("A.ZIP  one\n\r\nstill one\r\n  two\r\n\r\n  four\n");
  // The CR LF after "two" ends a row, so its LF is not a row's own byte and the next CR LF ends an
  // empty row. The lone LF after "four" ends nothing and stays in the last row.
  EXPECT_EQ(RowsOf(entry, LineEnds::kCrLf),
            (std::vector<std::string_view>{"A.ZIP  one\n\r\nstill one", "  two", "", "  four\n"}));
}

}  // namespace
}  // namespace corvenda
