#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/byte_scan.h"
#include "listing/listing_reader.h"
#include "rewrap/rewrap.h"
#include "rewrap/rewrap_rule.h"
#include "rewrap/rewrap_testing.h"

namespace corvenda {
namespace {

// A line as hands and old tools leave it: empty, with a word too long to
// cut at, with runs of spaces, or with spaces before or after it.
std::string Untidy(const std::string& line, std::mt19937& random) {
  const auto draw = [&](int low, int high) {
    return low + static_cast<int>(random() % (high - low));
  };
  switch (random() % 5) {
    case 0:
      return "";
    case 1:
      return line.substr(0, 13) + std::string(draw(50, 90), static_cast<char>(draw('a', 'z' + 1))) +
             line.substr(std::min<std::size_t>(13, line.size()));
    case 2: {
      std::string spaced;
      for (const char byte : line) {
        spaced += byte;
        if (byte == ' ' && random() % 10 < 3) spaced.append(draw(1, 7), ' ');
      }
      return spaced;
    }
    case 3:
      return std::string(draw(1, 6), ' ') + line;
    default:
      return line + std::string(draw(1, 12), ' ');
  }
}

// The sample archive listing as a run leaves it at indent 5, repeated up
// to 1,000 lines: what a trimmed run and --check decide line after line.
// With `untidy`, every third line is first made untidy, as `seed` draws it.
std::string SettledListing(bool untidy = false, unsigned seed = 5) {
  std::mt19937 random(seed);
  std::string listing;
  int lines = 0;
  while (lines < 1000) {
    for (const std::string& entry : JoinedListingEntries(CORVENDA_CORPUS_DIR "/bfds/FILES.BBS")) {
      if (lines == 1000) break;
      // Some lines take a second pass to settle.
      Text settled(untidy && lines % 3 == 0 ? Untidy(entry, random) : entry);
      for (Text next = RewrapEntry(settled, 5); next != settled; next = RewrapEntry(settled, 5)) {
        settled = next;
      }
      listing += settled.Bytes();
      listing += "\r\n";
      ++lines;
    }
  }
  return listing;
}

void BM_DecideSettledListing(benchmark::State& state) {
  const std::string listing = SettledListing(state.range(0) != 0);
  const RewrapRule rule(5);
  for (auto _ : state) {
    const std::optional<PlainListing> decided = ScanPlainListing(listing, rule);
    if (!decided || decided->changes != 0) state.SkipWithError("the listing is not settled");
    benchmark::DoNotOptimize(decided);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * listing.size()));
}
// 0: the sample lines; 1: a third of them untidy.
BENCHMARK(BM_DecideSettledListing)->Arg(0)->Arg(1);

// Listings whose untidy lines differ from one to the next, decided one
// after the other, as the areas of a board are. One listing decided again
// and again lets the processor learn its branches, which no run sees; here
// they are mispredicted as in a run.
void BM_DecideManySettledListings(benchmark::State& state) {
  std::vector<std::string> listings;
  std::size_t bytes = 0;
  for (unsigned seed = 0; seed < 32; ++seed) {
    listings.push_back(SettledListing(true, seed));
    bytes += listings.back().size();
  }
  const RewrapRule rule(5);
  for (auto _ : state) {
    for (const std::string& listing : listings) {
      const std::optional<PlainListing> decided = ScanPlainListing(listing, rule);
      if (!decided || decided->changes != 0) state.SkipWithError("a listing is not settled");
      benchmark::DoNotOptimize(decided);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DecideManySettledListings);

}  // namespace
}  // namespace corvenda

namespace corvenda {
namespace {

// The marking pass alone, of the same listing.
void BM_MarkSettledListing(benchmark::State& state) {
  const std::string listing = SettledListing();
  ByteMask stops, spaces;
  for (auto _ : state) {
    MarkBytes(listing.data(), listing.size(), stops, spaces);
    benchmark::DoNotOptimize(stops.words().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * listing.size()));
}
BENCHMARK(BM_MarkSettledListing);

}  // namespace
}  // namespace corvenda
