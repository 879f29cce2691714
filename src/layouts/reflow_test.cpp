/*
 * Checks re-flowing by two routes. One gives ReflowEntry hand-built layouts and a fixed
 * description offset, then splits its text back into rows; the other lets ReadLayout work the
 * layout out of a small listing, so what it finds on the entry line counts too. Both run tables of
 * cases in which an empty expectation means the entry stays as it is, and both feed flowed rows in
 * once more to see that nothing moves. The last test takes the room left for text right at its
 * limit.
 */
#include "layouts/reflow.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvenda {
namespace {

// Columns count from 1. The field only fills the layout in: re-flowing goes by the description
// column, the continuation and descriptions_below, which keeps its default here.
Layout Shaped(int description_column, LayoutContinuation continuation) {
  Layout layout;
  layout.fields = {{FieldKind::kCounter, 15}};
  layout.description_column = description_column;
  layout.continuation = continuation;
  return layout;
}

// After the style come the mark, its column and the text's column: 31 spaces, the mark in 32 and
// one space put the text in 34.
const Layout kMarked = Shaped(20, {ContinuationStyle::kMarked, '|', 32, 34});
const Layout kSpaces = Shaped(35, {ContinuationStyle::kSpaces, 0, 0, 35});
// Text in column 19 has 18 columns before it: two tabs to stops of eight, then two spaces.
const Layout kTabs = Shaped(20, {ContinuationStyle::kTabs, 0, 0, 19});
const Layout kOneSpace = Shaped(24, {ContinuationStyle::kOneSpace, 0, 0, 2});
const Layout kNone = Shaped(20, {});

std::optional<std::vector<std::string>> Reflow(const std::vector<std::string>& rows,
                                               const Layout& layout, int width) {
  const std::vector<std::string_view> views(rows.begin(), rows.end());
  // The offset counts from 0 and comes from the layout, not from the row. The row of 90 bytes
  // without a space is thus cut at 19 into a prefix and one word of 71, and it stays because the
  // flowed text equals the row, not because words are lacking.
  const LineReading first{LineRole::kEntry, true, static_cast<std::size_t>(layout.description_column - 1)};
  const std::optional<std::string> flowed = ReflowEntry(views, first, layout, width, "\n");
  if (!flowed) return std::nullopt;
  std::vector<std::string> split;
  std::size_t at = 0;
  for (std::size_t end = flowed->find('\n'); end != std::string::npos; end = flowed->find('\n', at)) {
    split.push_back(flowed->substr(at, end - at));
    at = end + 1;
  }
  // Line ends stand between rows and not after the last, so the last row is what the loop leaves
  // over.
  split.push_back(flowed->substr(at));
  return split;
}

const std::string kHead = "DOOMV19.ZIP   [4]  ";  // the description at column 20

struct Case {
  const char* what;
  std::vector<std::string> rows;
  // Points at one of the constants above, which outlive the table.
  const Layout* layout;
  int width;
  std::optional<std::vector<std::string>> flowed;
};

TEST(ReflowEntryTest, ReflowsOnlyWhatPassesTheWidthInTheListingsOwnForm) {
  // The marked case at width 40: the head takes 19 columns and leaves 21, so "one two three four"
  // (18) fits and "five" would make it 23. The 33 columns of the continuation prefix leave 7, one
  // too few for "five six", so each later word gets its own row.
  const Case cases[] = {
      {"within the width", {kHead + "DOOM v1.9", std::string(31, ' ') + "| with sound"}, &kMarked, 79,
       std::nullopt},
      {"marked",
       {kHead + "one two three four five six", std::string(31, ' ') + "| seven  eight"}, &kMarked, 40,
       std::vector<std::string>{kHead + "one two three four", std::string(31, ' ') + "| five",
                                std::string(31, ' ') + "| six", std::string(31, ' ') + "| seven",
                                std::string(31, ' ') + "| eight"}},
      {"spaces to the description column",
       {std::string(33, 'x') + " words that are long enough", std::string(34, ' ') + "and more of them"},
       &kSpaces, 50,
       std::vector<std::string>{std::string(33, 'x') + " words that are", std::string(34, ' ') + "long enough and",
                                std::string(34, ' ') + "more of them"}},
      {"tabs", {kHead + "alpha beta gamma delta epsilon zeta", "\t\t  eta"}, &kTabs, 45,
       std::vector<std::string>{kHead + "alpha beta gamma delta", "\t\t  epsilon zeta eta"}},
      {"one space: the short description stays",
       {"GOAT.ZIP      04/28/93 PCX pictures", " a long description of the goat in many words"},
       &kOneSpace, 40,
       std::vector<std::string>{"GOAT.ZIP      04/28/93 PCX pictures",
                                " a long description of the goat in many", " words"}},
      {"no continuation lines: spaces to the description column",
       {kHead + "a description that is too long for forty"}, &kNone, 40,
       std::vector<std::string>{kHead + "a description that is", std::string(19, ' ') + "too long for forty"}},
      {"a word longer than a row stands alone, whole",
       {kHead + "short " + std::string(30, 'w') + " end"}, &kNone, 40,
       std::vector<std::string>{kHead + "short", std::string(19, ' ') + std::string(30, 'w'),
                                std::string(19, ' ') + "end"}},
      {"the widest width", {kHead + std::string(240, 'y') + " z"}, &kNone, 255,
       std::vector<std::string>{kHead + std::string(240, 'y'), std::string(19, ' ') + "z"}},
      {"no words to move", {std::string(90, 'n')}, &kNone, 79, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto flowed = Reflow(c.rows, *c.layout, c.width);
    EXPECT_EQ(flowed, c.flowed) << c.what;
    if (flowed) {
      // The same offset still holds for the output, as the first row keeps its bytes before the
      // description. Where a long word still passes the width, the second pass flows the rows
      // again and gives nothing because they come out equal.
      EXPECT_EQ(Reflow(*flowed, *c.layout, c.width), std::nullopt) << c.what << ": again";
    }
  }
}

// An export's entry line holds no description: it stays byte for byte and
// the words flow on its continuation lines. One that holds words re-flows
// as an entry of any layout does.
TEST(ReflowEntryTest, AnExportKeepsAnEntryLineWithoutADescription) {
  const std::string under(33, ' ');
  struct ExportCase {
    const char* what;
    std::vector<std::string> rows;
    int width;
    std::optional<std::vector<std::string>> flowed;
  };
  // At width 79 the 33 spaces leave 46 columns, which "BUSYCOMP: two programs that make your
  // computer" fills exactly, so "look" moves down. The entry line of 89 columns forces no re-flow:
  // it is kept, and only the short row under it is measured.
  const ExportCase cases[] = {
      {"within the width",
       {"4btmutil.zip  12/16/2010 08:17 PM  6005 Bytes", under + "4DOS BTM's to save"}, 79,
       std::nullopt},
      {"a row past the width",
       {"busycomp.zip  12/15/2010 06:57 PM  54209 Bytes",
        under + "BUSYCOMP: two programs that make your computer look",
        under + "busy. Texter: scrolls text"},
       79,
       std::vector<std::string>{"busycomp.zip  12/15/2010 06:57 PM  54209 Bytes",
                                under + "BUSYCOMP: two programs that make your computer",
                                under + "look busy. Texter: scrolls text"}},
      {"an entry line past the width",
       {std::string(60, 'x') + ".zip  12/15/2010  54209 Bytes", under + "a b"}, 79, std::nullopt},
      {"words on the entry line",
       {"a.zip  12/15/2010  3 KB  A tiny dialer with words enough to pass the width",
        under + "and more"},
       60,
       std::vector<std::string>{"a.zip  12/15/2010  3 KB  A tiny dialer with words enough to",
                                under + "pass the width and more"}},
  };
  const auto reflow = [](const std::vector<std::string>& rows,
                         int width) -> std::optional<std::string> {
    // The entry, and five more for the reader to know the layout.
    std::vector<std::string> lines = rows;
    for (int n = 0; n < 5; ++n) {
      lines.push_back("more" + std::to_string(n * 7) + ".zip  12/15/2010 06:34 PM  1125" +
                      std::to_string(n) + " Bytes");
      lines.push_back(std::string(33, ' ') + "words");
    }
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    const Layout layout = ReadLayout(views);
    // The entry was put in first, so its reading is lines[0], and only its own rows are passed on;
    // the added entries serve the reader alone.
    return ReflowEntry(std::span(views).first(rows.size()), layout.lines[0], layout, width, "\n");
  };
  const auto joined = [](const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += (text.empty() ? "" : "\n") + row;
    return text;
  };
  for (const ExportCase& c : cases) {
    const std::optional<std::string> flowed = reflow(c.rows, c.width);
    EXPECT_EQ(flowed, c.flowed ? std::optional(joined(*c.flowed)) : std::nullopt) << c.what;
    // The second pass starts from the expected rows, so it is checked even when the first result
    // differs.
    if (c.flowed) {
      EXPECT_EQ(reflow(*c.flowed, c.width), std::nullopt) << c.what << ": again";
    }
  }
}

// Both edges count: 79 - 70 + 1 is 10, just enough, and column 71 leaves 9. In the third check the
// continuation text in 72 outweighs the description in 20 and leaves 8.
TEST(ReflowEntryTest, ALayoutLeavesTenColumnsOrNone) {
  EXPECT_TRUE(LeavesRoomForText(Shaped(70, {}), 79));
  EXPECT_FALSE(LeavesRoomForText(Shaped(71, {}), 79));
  EXPECT_FALSE(LeavesRoomForText(Shaped(20, {ContinuationStyle::kSpaces, 0, 0, 72}), 79));
  EXPECT_TRUE(LeavesRoomForText(Shaped(31, {}), 40));
}

}  // namespace
}  // namespace corvenda
