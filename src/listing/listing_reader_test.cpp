#include "listing/listing_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "files/memory_input_testing.h"
#include "rewrap/rewrap.h"

namespace corvenda {
namespace {

// The entries that the rule or writing back changes, of the lines read.
int ChangesOfLinesRead(const Listing& listing, const RewrapRule& rule) {
  int changes = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(listing.count); ++k) {
    const ListingEntry& entry = listing.entries[k];
    if (!entry.exact || !rule.Keeps(entry.text.Bytes())) ++changes;
  }
  return changes;
}

// Listings of long and short lines, settled and not, most written plainly
// and some with one of the bytes or line ends that make a listing not
// plain; decided in place, each must come to what reading its lines gives.
TEST(ScanPlainListingTest, ComesToWhatReadingTheLinesGives) {
  std::mt19937 random(11);
  const std::string settled = "A.ZIP        Words that fill the first row of the listing"
                              "                                         up to the rest";
  const std::string pieces[] = {"F.ZIP ", "word ", "  ", "x", std::string(40, ' '), "\xdb\xb0", "\t"};
  const std::string odd[] = {std::string(1, '\0'), "\x1a", "\r", "\n", "\n\r", "\r\r\n"};
  int plain_ones = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int lines = static_cast<int>(random() % 8) + (round % 500 == 0 ? 995 : 0);
    for (int i = 0; i < lines; ++i) {
      std::string line = random() % 3 == 0 ? settled : "";
      for (int p = static_cast<int>(random() % 12); p > 0; --p) line += pieces[random() % 7];
      bytes += line + "\r\n";
    }
    if (random() % 4 == 0) bytes.insert(random() % (bytes.size() + 1), odd[random() % 6]);
    const RewrapRule rule(static_cast<Real>(random() % 7), random() % 5 == 0);

    Listing listing;
    bool read = false;
    try {
      TextFileReader reader(std::make_unique<BytesInputFile>(bytes));
      read = ReadListing(reader, rule, false, listing);
    } catch (const Failure&) {
    }
    const std::optional<PlainListing> plain = ScanPlainListing(bytes, rule);
    if (!plain) continue;
    ++plain_ones;
    ASSERT_TRUE(read) << round;
    EXPECT_EQ(plain->count, listing.count) << round;
    EXPECT_TRUE(std::all_of(listing.entries.begin(), listing.entries.begin() + listing.count,
                            [](const ListingEntry& entry) { return entry.exact; }))
        << round;
    EXPECT_EQ(plain->changes, ChangesOfLinesRead(listing, rule)) << round;
    EXPECT_EQ(ScanPlainListing(bytes, rule, 0).has_value(), plain->changes == 0) << round;
  }
  EXPECT_GT(plain_ones, 1500) << "most listings are plain";
}

// What a listing read for its layout holds: every line's text and what is
// known of it, its line ends and its original bytes; or the failure.
struct LinesRead {
  std::optional<FailureKind> failure;
  bool fits = false;
  std::vector<std::string> texts;
  std::vector<std::uint64_t> ends;
  std::vector<int> marks;  // exact, unended and verdict in one
  LineEnds line_ends = LineEnds::kCrLf;
  std::string original;
  friend bool operator==(const LinesRead&, const LinesRead&) = default;
};

LinesRead LinesOf(bool whole, const std::string& bytes, const RewrapRule& rule, ListingUse use, int max_lines) {
  LinesRead read;
  Listing listing;
  listing.max_lines = max_lines;
  // What a listing held before does not show.
  for (int k = 0; k < 3; ++k, ++listing.count) listing.EntryToRead().text = Text("held " + std::to_string(k));
  try {
    if (whole) {
      read.fits = ReadWholeListing(bytes, rule, use, listing);
    } else {
      TextFileReader reader(std::make_unique<BytesInputFile>(bytes));
      // A listing read for its layout alone is never stored: its bytes are
      // not kept.
      read.fits = ReadListing(reader, rule, use != ListingUse::kLayout, listing, use == ListingUse::kReflow);
    }
  } catch (const Failure& failure) {
    read.failure = failure.kind();
    return read;
  }
  if (!read.fits) return read;
  for (const ListingEntry& entry : listing.Entries()) {
    read.texts.emplace_back(entry.text.Bytes());
    read.ends.push_back(entry.end);
    read.marks.push_back((entry.exact ? 1 : 0) + (entry.unended ? 2 : 0) + 4 * static_cast<int>(entry.verdict));
  }
  read.line_ends = listing.line_ends;
  read.original = listing.original;
  return read;
}

// A listing read for its layout, a form or a re-flow is read into its
// entries from its bytes in place where it is written plainly: it comes to
// what the line reader gives, plain or not, with too many lines for the
// listing, with a line too long for a text.
TEST(ReadWholeListingTest, ReadsTheLinesForALayoutAsTheLineReaderDoes) {
  std::mt19937 random(36);
  const std::string pieces[] = {"F.ZIP ", "word ", "  ", "x", std::string(70, ' '), "\xdb\xb0", "\t", "\n"};
  const std::string odd[] = {std::string(1, '\0'), "\x1a", "\r", "\n", "\n\r", "\r\r\n", "\n\r\n", "end"};
  int plain_ones = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    // Some over several windows of marks, with lines across their edges and
    // longer than one.
    const int lines = static_cast<int>(random() % 8) + (round % 40 == 0 ? 400 : 0);
    for (int i = 0; i < lines; ++i) {
      std::string line;
      for (int p = static_cast<int>(random() % 12); p > 0; --p) line += pieces[random() % 8];
      if (random() % 400 == 0) line += std::string(Text::kMaxLength, 'x');
      if (random() % 300 == 0) line += std::string(20000 + random() % 100, 'y');
      bytes += line + "\r\n";
    }
    if (random() % 4 == 0) bytes.insert(random() % (bytes.size() + 1), odd[random() % 8]);
    if (bytes.empty()) continue;
    plain_ones += ScanPlainListing(bytes, RewrapRule(5), std::numeric_limits<int>::max(), 0) ? 1 : 0;
    const RewrapRule rule(static_cast<Real>(random() % 7), random() % 5 == 0);
    const int max_lines = random() % 3 == 0 ? 4 : 0;
    for (const ListingUse use : {ListingUse::kRewrite, ListingUse::kLayout, ListingUse::kReflow}) {
      EXPECT_EQ(LinesOf(true, bytes, rule, use, max_lines), LinesOf(false, bytes, rule, use, max_lines))
          << round;
    }
  }
  EXPECT_GT(plain_ones, 1000) << "most listings are plain";
}

struct Outcome {
  std::optional<FailureKind> failure;
  bool fits = false;
  int changes = 0;
  std::string bytes;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Load(bool whole_first, const std::string& bytes, std::optional<std::size_t> fail_at,
             ListingUse use) {
  const RewrapRule rule(5);
  Outcome outcome;
  Listing listing;
  try {
    auto file = std::make_unique<MemoryInput>(bytes, 100000);
    if (fail_at) file->FailAt(*fail_at, FailureKind::kDeviceIoError);
    if (whole_first) {
      ListingBuffer buffer;
      outcome.fits = ReadListingFrom(std::move(file), rule, use, buffer, listing);
    } else {
      TextFileReader reader(std::move(file));
      outcome.fits = ReadListing(reader, rule, use == ListingUse::kCompare, listing);
    }
  } catch (const Failure& failure) {
    outcome.failure = failure.kind();
    return outcome;
  }
  outcome.changes =
      listing.decided_changes ? *listing.decided_changes : ChangesOfLinesRead(listing, rule);
  // The bytes are only needed for the diff of a listing that changes.
  if (outcome.changes > 0) outcome.bytes = listing.original;
  return outcome;
}

// A long entry as a run leaves it, about `bytes` long.
std::string SettledEntry(std::size_t bytes) {
  std::string raw = "F.ZIP        ";
  while (raw.size() < bytes - 40) raw += "word ";
  raw.append(bytes % 7, 'x');
  return std::string(RewrapEntry(Text(raw), 5).Bytes());
}

// Read whole first or line by line as it comes, a listing comes to the same:
// small, over the size read whole, and over several blocks of it, plain or
// not, with a failure of the file behind a line too long or before it, with
// too many lines.
TEST(ReadListingFromTest, ComesToWhatReadingLineByLineGives) {
  const std::string line = "F.ZIP        " + std::string(1080, 'x') + " and a few words\r\n";
  std::string large;
  while (large.size() <= kWholeListingBytes) large += line;
  // Over three blocks, in lines that stay; the sizes put line ends, and a
  // CR without its LF, on the ends of blocks and reads.
  std::string blocks;
  for (int i = 0; i < kDefaultMaxLines - 2; ++i)
    blocks += SettledEntry(3100 + 7 * (i % 13)) + "\r\n";
  const std::string changing = "F.ZIP        " + std::string(70, 'x') + "  two spaces\r\n";
  std::string nul_late = blocks;
  nul_late.insert(nul_late.size() - 5000, 1, '\0');
  const std::string too_long = "a\r\n" + std::string(Text::kMaxLength + 1, 'x') + "\r\nb\r\n";
  std::string too_many;
  for (int i = 0; i <= kDefaultMaxLines; ++i) too_many += "x\r\n";
  struct Case {
    std::string bytes;
    std::optional<std::size_t> fail_at;
  };
  const Case cases[] = {
      {line + line, std::nullopt},
      {line + "nul\0\r\n", std::nullopt},
      {large, std::nullopt},
      {large + "not plain\r", std::nullopt},
      {large, large.size() - 10},
      {too_long, too_long.size() - 3},
      {too_long, 2},
      {too_many, std::nullopt},
      {blocks, std::nullopt},
      {changing + blocks, std::nullopt},
      {blocks + changing, std::nullopt},
      {blocks + "no line end", std::nullopt},
      {blocks + "x\r\ny\r\nz\r\n", std::nullopt},
      {blocks + too_long, std::nullopt},
      {nul_late, std::nullopt},
      {blocks, blocks.size() - 4000},
      {blocks + too_long, blocks.size() + 100},
  };
  for (const ListingUse use : {ListingUse::kStore, ListingUse::kCompare, ListingUse::kCount}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.bytes.size());
      const Outcome expected = Load(false, c.bytes, c.fail_at, use);
      EXPECT_EQ(Load(true, c.bytes, c.fail_at, use), expected);
    }
  }
  EXPECT_EQ(Load(true, too_long, too_long.size() - 3, {}).failure, FailureKind::kStringTooLong);
  EXPECT_EQ(Load(true, too_long, 2, {}).failure, FailureKind::kDeviceIoError);
}

// A large listing that stays, or of which only the changes are counted, is
// decided in place, block by block, without a text per line.
TEST(ReadListingFromTest, DecidesALargePlainListingInPlace) {
  std::string bytes;
  for (int i = 0; i < 600; ++i) bytes += SettledEntry(5000 + i) + "\r\n";
  ASSERT_GT(bytes.size(), 2 * kWholeListingBytes);
  const std::string changing = "F.ZIP        " + std::string(70, 'x') + "  two spaces\r\n";
  const RewrapRule rule(5);
  struct Case {
    std::string bytes;
    ListingUse use;
    std::optional<int> decided_changes;
  };
  const Case cases[] = {
      {.bytes = bytes, .use = ListingUse::kStore, .decided_changes = 0},
      {.bytes = bytes + changing, .use = ListingUse::kCount, .decided_changes = 1},
      {.bytes = bytes + changing, .use = ListingUse::kStore, .decided_changes = std::nullopt},
      {.bytes = bytes + changing, .use = ListingUse::kCompare, .decided_changes = std::nullopt},
  };
  for (const Case& c : cases) {
    Listing listing;
    ListingBuffer buffer;
    ASSERT_TRUE(ReadListingFrom(std::make_unique<MemoryInput>(c.bytes, 100000), rule, c.use,
                                buffer, listing));
    EXPECT_EQ(listing.count, c.bytes.size() > bytes.size() ? 601 : 600);
    EXPECT_EQ(listing.decided_changes, c.decided_changes);
    if (listing.decided_changes) {
      EXPECT_THROW(listing.Entries(), Failure) << "a listing decided holds no entries to store";
    } else {
      EXPECT_EQ(listing.Entries().size(), 601u);
    }
  }
}

TEST(ScanPlainListingTest, DecidesNothingOfAListingThatIsNotPlain) {
  const RewrapRule rule(5);
  using namespace std::string_literals;
  for (const std::string& bytes :
       {""s, "a\r\nb"s, "a\r\nb\r"s, "a\r\n\x1a"s, "a\r\n\r\n\0"s, "a\0b\r\n"s, "a\rb\r\n"s, "a\n\r\n"s,
        "a\r\r\n"s}) {
    EXPECT_FALSE(ScanPlainListing(bytes, rule)) << bytes;
  }
  std::string too_many;
  for (int i = 0; i <= kDefaultMaxLines; ++i) too_many += "x\r\n";
  EXPECT_FALSE(ScanPlainListing(too_many, rule));
  EXPECT_FALSE(ScanPlainListing(std::string(Text::kMaxLength + 1, 'x') + "\r\n", rule));
  const std::optional<PlainListing> blank = ScanPlainListing("\r\n\r\n", rule);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->count, 2);
  EXPECT_EQ(blank->changes, 0);
}

}  // namespace
}  // namespace corvenda

namespace corvenda {
namespace {

// Whichever way a listing is read, whole or in blocks, decided in place or
// into entries, a layout's signs are looked at, and a listing that may be
// of another layout is read into entries.
TEST(ReadListingFromTest, EveryWayOfReadingLooksAtTheLayout) {
  std::string counter, quickbbs;
  for (int n = 0; n < 20; ++n) {
    const std::string name = "FILE" + std::to_string(n) + ".ZIP";
    counter += name + std::string(14 - name.size(), ' ') + "[4]  A description\r\n" +
               std::string(31, ' ') + "| and its rest\r\n";
    quickbbs += name + std::string(13 - name.size(), ' ') + "A description\r\n";
  }
  const RewrapRule rule(5);
  for (const ListingUse use : {ListingUse::kStore, ListingUse::kCount, ListingUse::kCompare, ListingUse::kReflow}) {
    for (const std::size_t whole_bytes : {kWholeListingBytes, std::size_t{64}}) {
      for (const auto& [bytes, other] : {std::pair{counter, true}, std::pair{quickbbs, false}}) {
        Listing listing;
        listing.looks_at_layout = true;
        ListingBuffer buffer;
        ASSERT_TRUE(ReadListingFrom(std::make_unique<MemoryInput>(bytes, 100), rule, use, buffer, listing,
                                    whole_bytes));
        EXPECT_EQ(listing.look.MayBeOther(), other) << static_cast<int>(use) << " " << whole_bytes;
        if (other) {
          EXPECT_FALSE(listing.decided_changes.has_value()) << static_cast<int>(use);
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvenda
