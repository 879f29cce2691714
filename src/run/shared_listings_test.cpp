#include "run/shared_listings.h"

#include <gtest/gtest.h>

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
void Learn(Learned& learned, const std::vector<std::optional<std::string>>& lines) {
  std::vector<std::optional<Text>> names;
  for (const auto& line : lines) names.push_back(line ? std::optional(Text(*line)) : std::nullopt);
  learned.shared.Learn(names, [&](const Text& name) -> std::optional<std::string> {
    learned.looked_for.emplace_back(name.Bytes());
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
  EXPECT_EQ(learned.looked_for.size(), 5u);
  for (const long long line : {1, 2, 5})
    EXPECT_EQ(*learned.shared.SharedName(line), "A\\FILES.BBS");
  EXPECT_TRUE(learned.shared.LastNaming(5));
  EXPECT_EQ(learned.shared.SharedName(3), nullptr) << "a name that leads nowhere is its own";
}

TEST(SharedListingsTest, AHeldListingPairsItsEntriesWithTheLinesOnDisk) {
  HeldListing held;
  held.original = "one\r\ntwo\r\nthree\r\n\x1A";
  held.ends = {5, 10, 17};
  held.entries = {Text("one"), Text("2"), Text("three")};
  EXPECT_EQ(held.StoredBytes(), "one\r\n2\r\nthree\r\n");
  EXPECT_EQ(held.PairedEnds(), held.ends);
  EXPECT_EQ(held.ChangedLines(), 2) << "the second line, and the last with its tail";
  held.entries.pop_back();
  EXPECT_EQ(held.PairedEnds(), (std::vector<std::uint64_t>{5, 10}));
  EXPECT_EQ(held.ChangedLines(), 1) << "the last entry takes the rest of the file";
  held.entries = {Text("one"), Text("two"), Text("three"), Text("four")};
  EXPECT_EQ(held.PairedEnds(), (std::vector<std::uint64_t>{5, 10, 17, 18}));
  EXPECT_EQ(held.ChangedLines(), 1) << "the tail gives way to a line";
}

}  // namespace
}  // namespace corvenda
