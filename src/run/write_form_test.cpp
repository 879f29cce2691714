#include "run/write_form.h"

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

// A title and five counter entries, each with a row marked "|" at column
// 32; with `long_names`, the third and the fifth have names of 13 bytes,
// on lines 6 and 10.
std::vector<std::string> CounterListing(bool long_names = false) {
  std::vector<std::string> lines = {"Games from the CD-ROM"};
  for (int n = 0; n < 5; ++n) {
    const bool long_name = long_names && n % 2 == 0 && n > 0;
    const std::string name = long_name ? "LONGNAME" + std::to_string(n) + ".ZIP" : "FILE" + std::to_string(n) + ".ZIP";
    lines.push_back(At({{1, name}, {15, "[1]"}, {20, "a file"}}));
    lines.push_back(At({{32, "| and more of it"}}));
  }
  return lines;
}

Listing Read(const std::vector<std::string>& lines, std::string_view line_end) {
  Listing listing;
  EXPECT_TRUE(ReadWholeListing(Bytes(lines, line_end), RewrapRule(), ListingUse::kRewrite, listing));
  return listing;
}

// What the run stores: each entry's text and a line end, but those left out.
std::string Stored(const Listing& listing) {
  std::string bytes;
  for (const ListingEntry& entry : listing.Entries()) {
    if (!entry.omitted) bytes += std::string(entry.text.Bytes()) + std::string(LineEndBytes(listing.line_ends));
  }
  return bytes;
}

std::vector<std::string> Unwrapped() {
  std::vector<std::string> lines = {"Games from the CD-ROM"};
  for (int n = 0; n < 5; ++n) {
    lines.push_back(At({{1, "FILE" + std::to_string(n) + ".ZIP"}, {15, "[1]"}, {20, "a file and more of it"}}));
  }
  return lines;
}

std::vector<std::string> InSynchronetsForm() {
  std::vector<std::string> lines;
  for (int n = 0; n < 5; ++n) {
    lines.push_back(At({{1, "FILE" + std::to_string(n) + ".ZIP"}, {14, "a file and more of it"}}));
  }
  return lines;
}

// Two entries of Synchronet's form, the first with a row: too few for a
// layout of their own.
const std::vector<std::string> kSynchronetsOwn = {
    At({{1, "DOOMV19.ZIP"}, {14, "DOOM v1.9 shareware, the whole first episode, with sound"}}),
    At({{13, "| and music. Needs a 386."}}), At({{1, "GOAT.ZIP"}, {14, "PCX pictures of a goat"}})};

struct Case {
  const char* what;
  std::optional<Board> board;
  std::vector<std::string> lines;
  // The lines each entry is written as, and the whole written.
  std::vector<std::size_t> rows;
  std::vector<std::string> stored;
  // The lines that change: of the listing, or of the target beside it.
  int changed;
  std::optional<std::vector<std::string>> target = std::nullopt;
  std::string_view line_end = "\r\n";
};

TEST(WriteFormTest, WritesEachEntryAndCountsTheLinesThatChange) {
  const Case cases[] = {
      {"unwrapped in place: each entry of two lines one", std::nullopt, CounterListing(), {1, 1, 1, 1, 1, 1},
       Unwrapped(), 10},
      {"the same with LF line ends", std::nullopt, CounterListing(), {1, 1, 1, 1, 1, 1}, Unwrapped(), 10,
       std::nullopt, "\n"},
      {"synchronet in place: the title left out", Board::kSynchronet, CounterListing(), {0, 1, 1, 1, 1, 1},
       InSynchronetsForm(), 11},
      {"synchronet beside, against what it writes", Board::kSynchronet, CounterListing(), {0, 1, 1, 1, 1, 1},
       InSynchronetsForm(), 0, InSynchronetsForm()},
      {"synchronet over its own output, however few the entries", Board::kSynchronet, kSynchronetsOwn, {2, 1},
       kSynchronetsOwn, 0},
      {"a QuickBBS listing unwrapped stays", std::nullopt, {"A.ZIP        a", "B.ZIP        b"}, {1, 1},
       {"A.ZIP        a", "B.ZIP        b"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listing listing = Read(c.lines, c.line_end);
    const WrittenForm written = WriteForm(listing, {c.board, 79}, "CD\\FILES.BBS");
    EXPECT_FALSE(written.work.left);
    EXPECT_EQ(written.work.said, std::vector<std::string>());
    EXPECT_EQ(written.rows, c.rows);
    EXPECT_EQ(Stored(listing), Bytes(c.stored, c.line_end));
    if (c.target) PairWithTarget(listing, Bytes(*c.target, c.line_end), written.rows);
    EXPECT_EQ(CountRewritten(listing, written.rows), c.changed);
  }
}

// An entry the form cannot hold leaves the listing: each is named by the
// line of the file it begins on (continuation lines above it counted) and
// its name, then the listing.
TEST(WriteFormTest, LeavesAListingWithAnEntryTheFormCannotHold) {
  Listing listing = Read(CounterListing(true), "\r\n");
  const WrittenForm written = WriteForm(listing, {Board::kSynchronet, 79}, "CD\\FILES.BBS");
  EXPECT_TRUE(written.work.left);
  EXPECT_EQ(written.work.said,
            (std::vector<std::string>{
                "CD\\FILES.BBS line 6: LONGNAME2.ZIP: a name of 13 bytes, longer than synchronet's import reads",
                "CD\\FILES.BBS line 10: LONGNAME4.ZIP: a name of 13 bytes, longer than synchronet's import reads",
                "CD\\FILES.BBS: 2 entries synchronet's import cannot read whole; left as it is"}));
  // An entry it cannot hold keeps its lines as they stand.
  const std::vector<std::string> lines = CounterListing(true);
  ASSERT_EQ(listing.count, 6);
  for (const int k : {3, 5}) {
    EXPECT_EQ(listing.entries[k].text.Bytes(), lines[2 * k - 1] + "\r\n" + lines[2 * k]) << k;
    EXPECT_EQ(listing.entries[k].read_lines, 2) << k;
  }
  Listing unwrapped = Read(CounterListing(true), "\r\n");
  EXPECT_FALSE(WriteForm(unwrapped, {std::nullopt, 79}, "CD\\FILES.BBS").work.left) << "--unwrap holds it";
}

// Against a file beside the listing, a changed entry changes the lines of
// that file it is written as, not the lines it was read from.
TEST(WriteFormTest, CountsTheLinesOfTheTargetAgainstOne) {
  std::vector<std::string> lines, written;
  for (int n = 0; n < 5; ++n) {
    lines.push_back(At({{1, "FILE" + std::to_string(n) + ".ZIP"}, {15, "[1]"}, {20, "a file"}}));
    lines.push_back(At({{32, "| and more of it"}}));
    written.push_back(At({{1, "FILE" + std::to_string(n) + ".ZIP"}, {14, "a file and more of it"}}));
  }
  std::vector<std::string> one_other = written;
  one_other[2] = "FILE2.ZIP    a file";
  struct TargetCase {
    const char* what;
    std::string target;
    int changed;
  };
  const TargetCase cases[] = {{"no target yet", "", 5}, {"one line of it other", Bytes(one_other, "\r\n"), 1}};
  for (const TargetCase& c : cases) {
    Listing listing = Read(lines, "\r\n");
    const WrittenForm form = WriteForm(listing, {Board::kSynchronet, 79}, "CD\\FILES.BBS");
    PairWithTarget(listing, c.target, form.rows);
    EXPECT_EQ(CountRewritten(listing, form.rows, true), c.changed) << c.what;
  }
}

}  // namespace
}  // namespace corvenda
