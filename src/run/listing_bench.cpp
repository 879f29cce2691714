#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "base/byte_scan.h"
#include "rewrap/rewrap.h"
#include "rewrap/rewrap_rule.h"
#include "rewrap/rewrap_testing.h"
#include "run/listing.h"

namespace corvenda {
namespace {

// The sample archive listing as a run leaves it at indent 5, repeated up
// to 1,000 lines: what a trimmed run and --check tell line after line.
std::string SettledListing() {
  std::string listing;
  int lines = 0;
  while (lines < 1000) {
    for (const std::string& entry : JoinedListingEntries(CORVENDA_CORPUS_DIR "/bfds/FILES.BBS")) {
      if (lines++ == 1000) break;
      // Some lines take a second pass to settle.
      Text settled(entry);
      for (Text next = RewrapEntry(settled, 5); next != settled; next = RewrapEntry(settled, 5)) {
        settled = next;
      }
      listing += settled.Bytes();
      listing += "\r\n";
    }
  }
  return listing;
}

void BM_TellSettledListing(benchmark::State& state) {
  const std::string listing = SettledListing();
  const RewrapRule rule(5);
  for (auto _ : state) {
    const std::optional<PlainListing> told = ScanPlainListing(listing, rule);
    if (!told || told->changes != 0) state.SkipWithError("the listing is not settled");
    benchmark::DoNotOptimize(told);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * listing.size()));
}
BENCHMARK(BM_TellSettledListing);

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
