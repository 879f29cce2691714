#include "layouts/layout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layouts/layout_listings_testing.h"
#include "layouts/layout_testing.h"
#include "layouts/layout_words.h"
#include "rewrap/continuation.h"

namespace corvenda {
namespace {

std::string WordsOf(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return LayoutWords(ReadLayout(views));
}

TEST(ReadLayoutTest, FindsEachLayout) {
  for (const LayoutCase& c : ListingsOfEachLayout()) EXPECT_EQ(WordsOf(c.lines), c.words) << c.what;
}

// Read to its lines alone, as a form reads it, a listing of each layout,
// and of each form's own read back, has every line read as it is read
// whole, with the same fields and the same continuation's style and mark.
TEST(ReadLayoutTest, ReadsTheSameLinesToTheirDepth) {
  std::vector<LayoutCase> cases = ListingsOfEachLayout();
  for (LayoutCase& c : QuickBbsListings()) cases.push_back(std::move(c));
  // Forms of a counter and marked rows, and of rows of spaces.
  Layout counter_form, spaces_form;
  counter_form.fields = {{FieldKind::kCounter, 15}};
  counter_form.description_column = 20;
  counter_form.continuation = {ContinuationStyle::kMarked, '|', 32, 34};
  spaces_form.continuation = {ContinuationStyle::kSpaces, 0, 0, 14};
  for (const LayoutCase& c : cases) {
    const std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
    for (const Layout* own : std::initializer_list<const Layout*>{nullptr, &counter_form, &spaces_form}) {
      const Layout whole = ReadLayout(views, own);
      const Layout lines = ReadLayout(views, own, LayoutDepth::kLines);
      ASSERT_EQ(lines.lines.size(), whole.lines.size()) << c.what;
      for (std::size_t k = 0; k < whole.lines.size(); ++k) {
        EXPECT_EQ(lines.lines[k].role, whole.lines[k].role) << c.what << " " << k;
        EXPECT_EQ(lines.lines[k].fields, whole.lines[k].fields) << c.what << " " << k;
        EXPECT_EQ(lines.lines[k].text, whole.lines[k].text) << c.what << " " << k;
      }
      EXPECT_EQ(lines.fields, whole.fields) << c.what;
      EXPECT_EQ(lines.continuation.mark, whole.continuation.mark) << c.what;
      // A QuickBBS listing's padding is told only of the whole layout.
      if (whole.continuation.style != ContinuationStyle::kPadded) {
        EXPECT_EQ(lines.continuation.style, whole.continuation.style) << c.what;
      }
    }
  }
}

// An export puts its fields two spaces after the name, wherever the name
// ends; fields that stand at their columns too are taken there.
TEST(ReadLayoutTest, TakesFieldsRightAfterTheNameWhereverItEnds) {
  // Entries whose last `odd_ones` have their fields three spaces apart.
  const auto listing = [](int count, int odd_ones) {
    std::vector<std::string> lines;
    for (int n = 0; n < count; ++n) {
      lines.push_back(Exported(n, n >= count - odd_ones ? "   " : "  "));
      lines.push_back(At({{34, "2all v1.00"}}));
    }
    return lines;
  };
  const std::vector<Field> after_name = {{FieldKind::kDate, 2, FieldPlace::kAfterName},
                                         {FieldKind::kSize, 2, FieldPlace::kAfterName}};
  struct FieldsCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<Field> fields;
  };
  std::vector<std::string> one_length;
  for (int n = 0; n < 5; ++n) {
    one_length.push_back("FILE" + std::to_string(n) + ".ZIP  12/15/2010  3,400 KB");
  }
  const FieldsCase cases[] = {
      {"names of five lengths", listing(5, 0), after_name},
      {"one entry in ten three spaces apart", listing(10, 1), after_name},
      {"two in ten", listing(10, 2), {}},
      {"four entries", listing(4, 0), {}},
      {"names of one length: at their columns", one_length,
       {{FieldKind::kDate, 12}, {FieldKind::kSize, 31}}},
  };
  for (const FieldsCase& c : cases) {
    const std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
    EXPECT_EQ(ReadLayout(views).fields, c.fields) << c.what;
  }
  // A description after the fields starts where they end.
  std::vector<std::string> described = listing(5, 0);
  described[0] += "  2all v1.00";
  const std::vector<std::string_view> views(described.begin(), described.end());
  const Layout layout = ReadLayout(views);
  EXPECT_EQ(layout.lines[0].text, described[0].size() - 10);
  EXPECT_TRUE(layout.lines[2].fields);
  EXPECT_EQ(layout.lines[2].text, described[2].size());
  // The descriptions stand below the entries' lines where most have none.
  for (const auto& [with_words, below] : {std::pair{2, true}, std::pair{3, false}}) {
    std::vector<std::string> lines = listing(6, 0);
    for (int n = 0; n < with_words; ++n) lines[static_cast<std::size_t>(2 * n)] += "  2all v1.00";
    const std::vector<std::string_view> read(lines.begin(), lines.end());
    EXPECT_EQ(ReadLayout(read).descriptions_below, below) << with_words << " of 6 with words";
  }
}

// Headers and titles before the first entry, rules, path lines, blank lines
// and indented lines of no continuation form are other lines; an entry
// without the listing's fields is still an entry.
TEST(ReadLayoutTest, TellsOtherLinesFromEntries) {
  std::vector<std::string> lines = {" Clip art for DOS, March 1994.", " -------------------",
                                    "CLIPART LISTING", ""};
  for (int n = 0; n < 10; ++n) {
    lines.push_back(At({{1, Name(n)}, {17, "1234"}, {22, "a picture"}}));
    if (n == 4) lines.push_back(At({{1, Name(99)}, {14, "without a size"}}));
  }
  lines.insert(lines.end(), {"", "   A header after a blank line", "Path: C:\\CLIPART", "===="});
  EXPECT_EQ(WordsOf(lines),
            "size layout, 11 entries, description at column 22, no continuation lines, 8 other lines");
}

// Listings of the default rule's own that must never be taken for another
// layout.
TEST(ReadLayoutTest, KeepsQuickBbsListingsQuickBbs) {
  for (const LayoutCase& c : QuickBbsListings()) EXPECT_EQ(WordsOf(c.lines), c.words) << c.what;
  // Four entries with fields, or nine in ten not reached, make no layout.
  std::vector<std::string> few = Entries(4, [](int n) { return At({{1, Name(n)}, {15, "[1]"}, {20, "x"}}); });
  EXPECT_EQ(WordsOf(few).substr(0, 8), "QuickBBS");
  std::vector<std::string> most = Entries(9, [](int n) { return At({{1, Name(n)}, {15, "[1]"}, {20, "x"}}); });
  most.push_back(At({{1, Name(9)}, {14, "no counter"}}));
  EXPECT_EQ(WordsOf(most).substr(0, 14), "counter layout") << "nine in ten is enough";
  most.push_back(At({{1, Name(10)}, {14, "no counter"}}));
  EXPECT_EQ(WordsOf(most).substr(0, 8), "QuickBBS");
}

// A word after the listing's fields is description, whatever it looks
// like; a line that fits the plain and the marked form is marked only when
// nine in ten share the mark.
TEST(ReadLayoutTest, FieldsAndFormsAreTheListingsOwn) {
  std::vector<std::string> lines = Entries(9, [](int n) {
    return At({{1, Name(n)}, {17, "413220"}, {25, "06-14-93"}, {35, "Qmodem"}});
  });
  lines.push_back(At({{1, Name(9)}, {17, "413220"}, {25, "06-14-93"}, {35, "1994 04/28/93 [1]"}}));
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  const Layout layout = ReadLayout(views);
  EXPECT_EQ(layout.fields, (std::vector<Field>{{FieldKind::kSize, 22}, {FieldKind::kDate, 25}}));
  EXPECT_EQ(layout.lines.back().text, 34u);

  std::vector<std::string> plain = Entries(10, [](int n) { return At({{1, Name(n)}, {14, "words"}}); },
                                           [](int n) {
                                             return std::vector<std::string>{
                                                 At({{32, n < 2 ? "| and more" : "& more"}})};
                                           });
  EXPECT_EQ(WordsOf(plain), "continued layout, 10 entries, description at column 14, continuation "
                            "spaces, text at column 32, 0 other lines");
}

// The rule writes and joins two forms of continuation line, in ASCII
// (rewrap/continuation.h); the layouts read the forms other boards wrote
// too. Each line as the rule's plain and marked forms read it, and as the
// layouts' spaces, marked, tabs and one-space forms do.
TEST(ContinuationTextStartTest, ReadsMoreFormsThanTheRulesContinuationLines) {
  using Reading = std::optional<std::string>;
  struct Case {
    const char* what;
    std::string line;
    char mark;
    Reading rule_plain, rule_marked, spaces, marked, tabs, one_space;
  };
  const std::string kThirteen(13, ' ');
  const Case cases[] = {
      {"13 spaces then text", kThirteen + "text", '|', "text", {}, "text", {}, {}, {}},
      {"12 spaces then text", kThirteen.substr(1) + "text", '|', {}, {}, {}, {}, {}, {}},
      {"a tab then text", "\ttext", '|', {}, {}, {}, {}, "text", {}},
      {"one space then text", " text", '|', {}, {}, {}, {}, {}, "text"},
      {"a box-drawing mark, no mark of the rule's", "   \xB3 text", '\xB3', {}, {}, {}, "text", {}, {}},
      {"an ASCII mark, spaces after it", "   |  text", '|', {}, "text", {}, "text", {}, {}},
      {"31 spaces and a mark, of both forms", At({{32, "| text"}}), '|', "| text", "text", "| text", "text", {},
       {}},
      {"a mark without a space after it", "   |text", '|', {}, {}, {}, {}, {}, {}},
      {"spaces alone", kThirteen + "  ", '|', {}, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    const auto rule = [&](RuleContinuation form) -> Reading {
      const std::optional<std::string_view> text = ContinuationText(c.line, form);
      return text ? Reading(*text) : std::nullopt;
    };
    const auto layout = [&](ContinuationStyle style) -> Reading {
      const std::optional<std::size_t> start = ContinuationTextStart(c.line, {style, c.mark, 0, 0});
      return start ? Reading(c.line.substr(*start)) : std::nullopt;
    };
    EXPECT_EQ(rule({}), c.rule_plain) << c.what;
    EXPECT_EQ(IsRuleContinuationMark(c.mark) ? rule({c.mark}) : std::nullopt, c.rule_marked) << c.what;
    EXPECT_EQ(layout(ContinuationStyle::kSpaces), c.spaces) << c.what;
    EXPECT_EQ(layout(ContinuationStyle::kMarked), c.marked) << c.what;
    EXPECT_EQ(layout(ContinuationStyle::kTabs), c.tabs) << c.what;
    EXPECT_EQ(layout(ContinuationStyle::kOneSpace), c.one_space) << c.what;
  }
}

}  // namespace
}  // namespace corvenda
