/*
 * Runs KeepLayout over a table of listings and widths. Each case is read afresh from its bytes,
 * since KeepLayout changes the listing in place. What it gives back is compared first, then the
 * entries whose `exact` flag it cleared.
 */
#include "run/keep_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout_testing.h"
#include "listing/listing_reader.h"
#include "rewrap/rewrap_rule.h"

namespace corvenda {
namespace {

// A counter layout, rows marked "|" at column 32 with their text at 34:
// a long title, nine entries with the counter (the second with a first
// row to column 85) and, after them, a long entry without it.
std::vector<std::string> CounterListing() {
  // The title takes 74 columns, past the narrow widths below, and still has to stay as read
  // because it is no entry.
  std::vector<std::string> lines = {"Games from the CD-ROM, the whole collection of shareware and demos of 1994"};
  for (int n = 0; n < 9; ++n) {
    const std::string description =
        n == 1 ? "DOOM v1.9 shareware, the whole first episode, with sound and music" : "a game";
    // Each of these entries is read from two lines, this row and the marked one after it, so one
    // that changes adds 2 to the changed lines.
    lines.push_back(At({{1, "FILE" + std::to_string(n) + ".ZIP"}, {15, "[1]"}, {20, description}}));
    lines.push_back(At({{32, "| and more of it"}}));
  }
  lines.push_back(At({{1, "NOFIELD.ZIP"}, {14, "an entry without the counter whose line runs on past the width"}}));
  return lines;
}

struct Case {
  const char* what;
  std::vector<std::string> lines;
  // The last column a row may reach. With the text at column 34, a width of 43 leaves columns 34
  // to 43, which is ten, and 42 leaves nine, one too few.
  int width;
  // Nothing for a listing the rule re-wraps instead.
  std::optional<ListingWork> work;
  // The entries, rows kept together, that no longer stand as read.
  std::vector<std::size_t> changed = {};
  std::string_view line_end = "\r\n";
};

TEST(KeepLayoutTest, ReflowsTheEntriesWithARowPastTheWidth) {
  const std::vector<std::string> counter = CounterListing();
  // With rows kept together the title is entry 0, FILE0.ZIP to FILE8.ZIP are 1 to 9 and
  // NOFIELD.ZIP is 10. At 79 only entry 2, whose first row ends at column 85, changes. At 43
  // entries 1 to 9 all change, 9 times 2 lines giving 18, while entry 10 runs to column 75 and
  // stays, as it lacks the counter.
  const Case cases[] = {
      {"a QuickBBS listing is the rule's",
       {At({{1, "A.ZIP"}, {14, "a description that runs on past the width of a row, and past it again"}})},
       79,
       std::nullopt},
      {"so is one the rule padded", {At({{1, "A.ZIP"}, {14, "words up to the cut"}, {94, "and the rest"}})}, 79,
       std::nullopt},
      {"the entry with a row past the width, its two lines", counter, 79, ListingWork{2, false, {}}, {2}},
      {"LF line ends", counter, 79, ListingWork{2, false, {}}, {2}, "\n"},
      {"no row past a wider width", counter, 90, ListingWork{0, false, {}}},
      {"ten columns left for the text, the marked rows to column 47 past them", counter, 43,
       ListingWork{18, false, {}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"fewer than ten columns left: kept and said", counter, 42,
       ListingWork{0, true,
                   {"CD\\FILES.BBS: the text column 34 leaves fewer than 10 columns within the width 42; "
                    "kept as it is"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listing listing;
    ASSERT_TRUE(ReadWholeListing(Bytes(c.lines, c.line_end), RewrapRule(), ListingUse::kReflow, listing));
    const std::optional<ListingWork> work = KeepLayout(listing, c.width, "CD\\FILES.BBS");
    EXPECT_EQ(work.has_value(), c.work.has_value());
    // A listing left to the rule has no work to compare, and a mismatch has already been reported
    // above.
    if (!work || !c.work) continue;
    EXPECT_EQ(work->changed_lines, c.work->changed_lines);
    EXPECT_EQ(work->left, c.work->left);
    EXPECT_EQ(work->said, c.work->said);
    // KeepLayout returns before it sets any `exact` flag of a listing it leaves, so the flags are
    // not compared.
    if (work->left) continue;
    std::vector<std::size_t> changed;
    for (std::size_t k = 0; k < static_cast<std::size_t>(listing.count); ++k) {
      if (!listing.entries[k].exact) changed.push_back(k);
    }
    EXPECT_EQ(changed, c.changed);
  }
}

}  // namespace
}  // namespace corvenda
