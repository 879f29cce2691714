/*
 * Checks which listing names are found to lead to one file on the host, and how a held listing
 * matches new entries to the bytes it was read from. In the first two tests a made-up host stands
 * behind a callback that records each name asked about and answers by fixed rules, so both the
 * sharing and the number of lookups can be asserted. The last test needs no host: it works on
 * bytes and offsets set by hand.
 */
#include "run/shared_listings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace corvenda {
namespace {

struct Learned {
  SharedListings shared;
  // The names looked for on the host.
  std::vector<std::string> looked_for;
};

// Names lead where their upper-cased words say, but "LINK" leads to "A".
// Each name looked for on the host is counted once, however often asked.
void Learn(Learned& learned, const std::vector<std::optional<std::string>>& lines) {
  const auto each_listing = [&](const SharedListings::Take& take) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i]) take(static_cast<long long>(i) + 1, Text(*lines[i]));
    }
  };
  learned.shared.Learn(each_listing, [&](const Text& name) -> std::optional<std::string> {
    const std::string looked_for(name.Bytes());
    if (std::find(learned.looked_for.begin(), learned.looked_for.end(), looked_for) ==
        learned.looked_for.end()) {
      // Kept in the order of first asking, which the first test compares as well.
      learned.looked_for.push_back(looked_for);
    }
    std::string upper(name.UpperAscii().Bytes());
    if (upper.starts_with("MISSING")) return std::nullopt;
    if (upper.starts_with("LINK")) upper.replace(0, 4, "A");
    return upper;
  });
}

TEST(SharedListingsTest, OnlyNamesThatMayMeetAreLookedFor) {
  Learned learned;
  Learn(learned, {"A\\FILES.BBS", "B\\FILES.BBS", std::nullopt, "a\\files.bbs", "C\\FILES.BBS",
                  "X\\A\\FILES.BBS", "*\\FILES.BBS"});
  // B, C and the name with the star are never asked about, though all end in FILES.BBS. X\A is
  // asked about yet ends up sharing with no line.
  EXPECT_EQ(learned.looked_for,
            (std::vector<std::string>{"A\\FILES.BBS", "a\\files.bbs", "X\\A\\FILES.BBS"}));
  EXPECT_EQ(*learned.shared.SharedName(1), "A\\FILES.BBS");
  EXPECT_EQ(*learned.shared.SharedName(4), "A\\FILES.BBS");
  EXPECT_FALSE(learned.shared.LastNaming(1));
  EXPECT_TRUE(learned.shared.LastNaming(4));
  for (const long long line : {2, 3, 5, 6, 7}) {
    EXPECT_EQ(learned.shared.SharedName(line), nullptr) << line;
    EXPECT_FALSE(learned.shared.LastNaming(line)) << line;
  }
}

TEST(SharedListingsTest, ANameWhoseWordsDoNotTellHasEveryNameLookedFor) {
  Learned learned;
  Learn(learned, {"A\\FILES.BBS", "LINK\\FILES.BBS", "MISSING\\FILES.BBS", "MISSING\\..\\FILES.BBS",
                  "LINK\\FILES.BBS"});
  EXPECT_EQ(learned.looked_for.size(), 4u) << "every distinct name";
  for (const long long line : {1, 2, 5})
    EXPECT_EQ(*learned.shared.SharedName(line), "A\\FILES.BBS");
  EXPECT_TRUE(learned.shared.LastNaming(5));
  EXPECT_EQ(learned.shared.SharedName(3), nullptr) << "a name that leads nowhere is its own";
}

// The entries of `texts`, as a run holds them.
std::vector<ListingEntry> Entries(std::initializer_list<const char*> texts) {
  std::vector<ListingEntry> entries;
  // Only the text is set; the end offsets read by EndsOf come from Keep.
  for (const char* text : texts) entries.push_back({.text = Text(text)});
  return entries;
}

std::vector<std::uint64_t> EndsOf(const HeldListing& held) {
  std::vector<std::uint64_t> ends;
  for (const ListingEntry& entry : held.entries) ends.push_back(entry.end);
  return ends;
}

TEST(SharedListingsTest, AHeldListingPairsItsEntriesWithTheLinesOnDisk) {
  HeldListing held;
  held.original = "one\r\ntwo\r\nthree\r\n\x1A";
  // "one", "two" and "three" with their CR LF take 5, 5 and 7 bytes; the Ctrl-Z is byte 17, so the
  // file is 18 bytes long.
  held.ends = {5, 10, 17};
  held.Keep(Entries({"one", "2", "three"}));
  EXPECT_EQ(held.StoredBytes(), "one\r\n2\r\nthree\r\n");
  EXPECT_EQ(EndsOf(held), held.ends);
  EXPECT_EQ(held.ChangedLines(), 2) << "the second line, and the last with its tail";
  held.Keep(Entries({"one", "2"}));
  EXPECT_EQ(EndsOf(held), (std::vector<std::uint64_t>{5, 10}));
  EXPECT_EQ(held.ChangedLines(), 1) << "the last entry takes the rest of the file";
  // The fourth entry is paired with bytes 17 to 18, the Ctrl-Z alone, and ends at the file's size.
  held.Keep(Entries({"one", "two", "three", "four"}));
  EXPECT_EQ(EndsOf(held), (std::vector<std::uint64_t>{5, 10, 17, 18}));
  EXPECT_EQ(held.ChangedLines(), 1) << "the tail gives way to a line";
}

}  // namespace
}  // namespace corvenda
