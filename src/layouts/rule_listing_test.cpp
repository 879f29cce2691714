#include "layouts/rule_listing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "layouts/layout_listings_testing.h"
#include "rewrap/rewrap_rule.h"

namespace corvenda {
namespace {

RuleLayout KindOf(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return ReadForRule(views).kind;
}

// The marks of a line's spaces as a scan of its listing has them: the
// bytes after the line (here all spaces) are marked too.
std::uint64_t SpacesOf(std::string_view line) {
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    if (i >= line.size() || line[i] == ' ') marks |= std::uint64_t{1} << i;
  }
  return marks;
}

// What the look says, taking the lines with their marks and without: the
// two must agree.
bool LookMayBeOther(const std::vector<std::string>& lines) {
  LayoutLook plain, marked;
  for (const std::string& line : lines) {
    plain.Take(line);
    marked.Take(line, SpacesOf(line));
  }
  EXPECT_EQ(plain.MayBeOther(), marked.MayBeOther()) << ::testing::PrintToString(lines);
  return plain.MayBeOther();
}

// What one pass of the default rule makes of the lines.
std::vector<std::string> AfterTheRule(const std::vector<std::string>& lines) {
  const RewrapRule rule(5);
  std::vector<std::string> after;
  for (const std::string& line : lines) {
    Text entry(line);
    rule.Apply(entry);
    after.emplace_back(entry.Bytes());
  }
  return after;
}

// The QuickBBS listings with a few lines of other layouts' signs: each
// stays the rule's, also once the rule has been over it.
std::vector<LayoutCase> QuickBbsTraps() {
  std::vector<LayoutCase> traps = QuickBbsListings();
  traps.push_back({"four entries with fields",
                   Entries(4, [](int n) { return At({{1, Name(n)}, {15, "[1]"}, {20, "x"}}); }), ""});
  traps.push_back({"the last 5 of 100 descriptions start with a date at one column",
                   Entries(100, [](int n) {
                     return At({{1, Name(n)}, {14, n < 95 ? "a description of the file" : "04/28/93 pictures"}});
                   }),
                   ""});
  traps.push_back({"5 entries whose descriptions all start N of 5",
                   Entries(5, [](int n) {
                     return At({{1, Name(n)}, {14, std::to_string(n + 1) + " of 5, the set of pictures"}});
                   }),
                   ""});
  traps.push_back({"six section headings under entries",
                   Entries(70, [](int n) { return At({{1, Name(n)}, {14, "a description"}}); },
                           [](int n) {
                             // A one-space rule, or a centred heading.
                             if (n % 12 != 11) return std::vector<std::string>{};
                             if (n % 24 == 11) return std::vector<std::string>{" ----- Games -----"};
                             return std::vector<std::string>{At({{30, "Utilities for the desk"}})};
                           }),
                   ""});
  return traps;
}

TEST(ReadForRuleTest, TakesEachOtherLayoutForItsOwn) {
  for (const LayoutCase& c : ListingsOfEachLayout()) {
    const RuleLayout kind = KindOf(c.lines);
    const bool continued = c.words.starts_with("continued");
    const RuleLayout expected = c.words.starts_with("QuickBBS") ? RuleLayout::kQuickBbs
                                : continued                     ? RuleLayout::kContinued
                                                                : RuleLayout::kFields;
    EXPECT_EQ(kind, expected) << c.what;
    EXPECT_EQ(LookMayBeOther(c.lines), expected != RuleLayout::kQuickBbs) << c.what;
  }
}

TEST(ReadForRuleTest, KeepsEveryQuickBbsListingTheRules) {
  for (const LayoutCase& c : QuickBbsTraps()) {
    EXPECT_EQ(KindOf(c.lines), RuleLayout::kQuickBbs) << c.what;
    EXPECT_EQ(KindOf(AfterTheRule(c.lines)), RuleLayout::kQuickBbs) << c.what << ", after the rule";
  }
}

// Five in five with continuation lines are a layout; five in sixty are
// odd lines under a few entries.
TEST(ReadForRuleTest, ContinuationLinesUnderOneEntryInTenMakeALayout) {
  const auto listing = [](int entries) {
    return Entries(entries, [](int n) { return At({{1, Name(n)}, {14, "a description"}}); },
                   [](int n) {
                     return n % 10 == 0 ? std::vector<std::string>{At({{19, "the rest of it"}})}
                                        : std::vector<std::string>{};
                   });
  };
  EXPECT_EQ(KindOf(listing(50)), RuleLayout::kContinued) << "5 of 50";
  EXPECT_EQ(KindOf(listing(40)), RuleLayout::kQuickBbs) << "only 4 entries continue";
  const auto sparse = [](int n) {
    return n % 12 == 0 ? std::vector<std::string>{At({{19, "the rest of it"}})} : std::vector<std::string>{};
  };
  EXPECT_EQ(KindOf(Entries(61, [](int n) { return At({{1, Name(n)}, {14, "a description"}}); }, sparse)),
            RuleLayout::kQuickBbs)
      << "6 of 61";
}

// The look decides nothing itself, but a listing it passes is QuickBBS:
// random listings of entries, fields now and then, indented lines and
// others.
TEST(LayoutLookTest, PassesOnlyQuickBbsListings) {
  std::mt19937 random(20270101);
  const std::vector<std::string> kinds = {
      At({{1, "FILE.ZIP"}, {14, "a description"}}),
      At({{1, "FILE.ZIP"}, {15, "[4]"}, {20, "DOOM v1.9"}}),
      At({{1, "QMODEM.ZIP"}, {17, "413220"}, {25, "06-14-93"}, {35, "Qmodem"}}),
      At({{1, "A.ZIP"}, {14, "1994 calendar"}}),
      At({{1, "C:\\FILES"}, {14, "[4] a path"}}),
      "Path: C:\\FILES\\DOOM",
      At({{1, "A_NAME_OF_TWENTY.ZIP"}, {22, "1 of 5"}}),
      At({{32, "| with sound"}}),
      At({{19, "the rest of it"}}),
      " one space",
      "\t\ttabs",
      "------------",
      "",
      "   ",
  };
  int others = 0;
  for (int listing = 0; listing < 3000; ++listing) {
    std::vector<std::string> lines;
    const int size = static_cast<int>(random() % 40);
    // Each listing leans to a few kinds, as real ones do.
    const std::size_t a = random() % kinds.size(), b = random() % kinds.size();
    for (int k = 0; k < size; ++k) {
      const unsigned pick = random() % 10;
      lines.push_back(kinds[pick < 6 ? a : pick < 9 ? b : random() % kinds.size()]);
    }
    const RuleLayout kind = KindOf(lines);
    if (kind != RuleLayout::kQuickBbs) {
      ++others;
      EXPECT_TRUE(LookMayBeOther(lines)) << ::testing::PrintToString(lines);
    }
  }
  EXPECT_GT(others, 100) << "the listings hold other layouts too";
}

}  // namespace
}  // namespace corvenda
