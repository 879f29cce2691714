#include "layouts/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "layouts/layout_testing.h"
#include "layouts/layout_words.h"

namespace corvenda {
namespace {

std::string WordsOf(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return LayoutWords(ReadLayout(views));
}

// `count` entries made by `entry` from their number, each followed by the
// lines `under` makes.
std::vector<std::string> Entries(int count, std::string (*entry)(int),
                                 std::vector<std::string> (*under)(int) = nullptr) {
  std::vector<std::string> lines;
  for (int n = 0; n < count; ++n) {
    lines.push_back(entry(n));
    if (under) {
      for (std::string& line : under(n)) lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::string Name(int n) { return "FILE" + std::to_string(n) + ".ZIP"; }

struct Case {
  const char* what;
  std::vector<std::string> lines;
  std::string words;
};

TEST(ReadLayoutTest, FindsEachLayout) {
  const Case cases[] = {
      {"QuickBBS",
       Entries(6, [](int n) { return At({{1, Name(n)}, {14, "Qmodem Pro 4.5, terminal"}}); }),
       "QuickBBS layout, 6 entries, description at column 14, no continuation lines, 0 other lines"},
      {"counter, marked continuation",
       Entries(5, [](int n) { return At({{1, Name(n)}, {15, "[" + std::to_string(n) + "]"}, {20, "DOOM v1.9"}}); },
               [](int) { return std::vector<std::string>{At({{32, "| with sound and music."}})}; }),
       "counter layout, 5 entries, description at column 20, continuation \"|\" at column 32 text at "
       "column 34, 0 other lines"},
      {"counter of two digits, tabs",
       Entries(5, [](int n) { return At({{1, Name(n)}, {12, "[00]"}, {17, "Zaxx v1.1"}}); },
               [](int) { return std::vector<std::string>{"\t\t  with patches for the second level."}; }),
       "counter layout, 5 entries, description at column 17, continuation tabs, text at column 19, "
       "0 other lines"},
      {"size and date, spaces",
       Entries(6, [](int n) {
         return At({{1, "QMODEM4" + std::to_string(n) + ".ZIP"}, {17, std::to_string(413220 + n)},
                    {25, "06-14-93"}, {35, "Qmodem Pro 4.5"}});
       }, [](int) { return std::vector<std::string>{At({{35, "and a host mode. Shareware."}})}; }),
       "size, date layout, 6 entries, description at column 35, continuation spaces, text at column "
       "35, 0 other lines"},
      {"date and one-space lines",
       Entries(5, [](int n) { return At({{1, Name(n)}, {15, "04/28/93"}, {24, "PCX pictures"}}); },
               [](int) { return std::vector<std::string>{" PCX pictures of a goat, 16 colours"}; }),
       "date layout, 5 entries, description at column 24, continuation one space, long descriptions, "
       "0 other lines"},
      {"size in kilobytes, long lower-case names",
       Entries(5, [](int n) {
         return At({{1, "tinydialer" + std::to_string(n) + ".lha"}, {21, "28K"}, {25, "A tiny dialer."}});
       }),
       "size layout, 5 entries, description at column 25, no continuation lines, 0 other lines"},
      {"continued: the rows of --lines",
       Entries(5, [](int n) { return At({{1, Name(n)}, {14, "a description"}}); },
               [](int) { return std::vector<std::string>{At({{19, "the rest of it"}})}; }),
       "continued layout, 5 entries, description at column 14, continuation spaces, text at column "
       "19, 0 other lines"},
  };
  for (const Case& c : cases) EXPECT_EQ(WordsOf(c.lines), c.words) << c.what;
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
  const std::string quickbbs = "QuickBBS layout, 10 entries, description at column 14, ";
  const Case cases[] = {
      {"descriptions that start with a number, a counter or a date now and then",
       Entries(10, [](int n) {
         const char* starts[] = {"1994 calendar", "[1] of a set", "04/28/93 pictures", "a tool"};
         return At({{1, Name(n)}, {14, starts[n % 4]}});
       }),
       quickbbs + "no continuation lines, 0 other lines"},
      {"lines of a few leading spaces, or of 12 spaces and text, here and there",
       Entries(10, [](int n) { return At({{1, Name(n)}, {14, "a description"}}); },
               [](int n) {
                 if (n % 3 == 1) return std::vector<std::string>{"   a few spaces"};
                 if (n % 3 == 2) return std::vector<std::string>{At({{13, "twelve spaces"}})};
                 return std::vector<std::string>{};
               }),
       quickbbs + "no continuation lines, 6 other lines"},
      {"long lines without a space",
       Entries(10, [](int n) { return At({{1, Name(n)}, {14, std::string(90, 'x')}}); }),
       quickbbs + "no continuation lines, 0 other lines"},
      {"padded lines",
       Entries(10, [](int n) {
         return At({{1, Name(n)}, {14, "words that run up to the cut"}, {99, "and the rest"}});
       }),
       quickbbs + "padded, 0 other lines"},
      // Spaces up to a date at column 65: the rule pads to the next row.
      {"a run of spaces that ends before the screen does",
       Entries(10, [](int n) { return At({{1, Name(n)}, {14, "a short description"}, {65, "04/28/93"}}); }),
       quickbbs + "no continuation lines, 0 other lines"},
  };
  for (const Case& c : cases) EXPECT_EQ(WordsOf(c.lines), c.words) << c.what;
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

}  // namespace
}  // namespace corvenda
