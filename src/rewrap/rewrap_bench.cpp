#include <benchmark/benchmark.h>

#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "rewrap/rewrap.h"
#include "rewrap/rewrap_testing.h"
#include "rewrap/rows.h"

namespace corvenda {
namespace {

// One listing line per file of the sample archive listing, repeated up to
// `count` lines.
std::vector<Text> RealisticListing(std::size_t count) {
  std::vector<Text> lines;
  for (const std::string& entry : JoinedListingEntries(CORVENDA_CORPUS_DIR "/bfds/FILES.BBS")) {
    if (lines.size() < count) lines.emplace_back(entry);
  }
  while (!lines.empty() && lines.size() < count) lines.push_back(lines[lines.size() % 97]);
  return lines;
}

std::string ShortWordsAndSpaceRuns(std::size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::string line;
  while (line.size() < length) {
    line.append(1 + random() % 6, 'a' + static_cast<char>(random() % 26));
    line.append(random() % 4 == 0 ? 1 + random() % 9 : 1, ' ');
  }
  line.resize(length);
  return line;
}

using Rule = Text (*)(Text, Real);

void RewrapListing(benchmark::State& state, Rule rule) {
  const std::vector<Text> listing = RealisticListing(1000);
  std::size_t bytes = 0;
  for (const Text& line : listing) bytes += static_cast<std::size_t>(line.Length());
  for (auto _ : state) {
    for (const Text& line : listing) benchmark::DoNotOptimize(rule(line, 5));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["lines"] = static_cast<double>(listing.size());
}

// The run hands each line over to the re-wrap without a copy, so the copy
// made here for every pass is left out of the time. Passes rotate over
// several different lines: one line again and again lets the branch
// predictor learn it by heart, which flatters short lines more than long ones.
// A result too long for a text ends the line's re-wrap as a failure, which
// is timed as well and counted: the all-rows rule makes 31 to 32 KB of a
// line of 22,000 bytes and fails on every line of 32,767.
void RewrapLongLine(benchmark::State& state, Rule rule) {
  std::vector<Text> lines;
  for (unsigned seed = 1; seed <= 16; ++seed) {
    lines.emplace_back(ShortWordsAndSpaceRuns(static_cast<std::size_t>(state.range(0)), seed));
  }
  std::size_t next = 0;
  std::int64_t too_long = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Text copy = lines[next++ % lines.size()];
    state.ResumeTiming();
    try {
      benchmark::DoNotOptimize(rule(std::move(copy), 0));
    } catch (const Failure&) {
      ++too_long;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  // A label rather than a counter: the CSV report wants the same counters
  // in every run.
  if (too_long != 0) {
    state.SetLabel("too long for a text: " +
                   std::to_string(100 * too_long / static_cast<std::int64_t>(state.iterations())) +
                   "%");
  }
}

void BM_RewrapRealisticListing(benchmark::State& state) {
  RewrapListing(state, RewrapEntry);
}
void BM_RewrapAllRowsRealisticListing(benchmark::State& state) {
  RewrapListing(state, RewrapEntryAllRows);
}
BENCHMARK(BM_RewrapRealisticListing);
BENCHMARK(BM_RewrapAllRowsRealisticListing);

void BM_RewrapLongLine(benchmark::State& state) {
  RewrapLongLine(state, RewrapEntry);
}
void BM_RewrapAllRowsLongLine(benchmark::State& state) {
  RewrapLongLine(state, RewrapEntryAllRows);
}
// Line lengths up to the longest a text holds; 22,000 is about the longest
// whose all-rows result still fits.
void LongLineLengths(benchmark::internal::Benchmark* benchmark) {
  for (const int length : {4096, 8192, 16384, 22000, 32767}) benchmark->Arg(length);
  benchmark->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_RewrapLongLine)->Apply(LongLineLengths);
BENCHMARK(BM_RewrapAllRowsLongLine)->Apply(LongLineLengths);

}  // namespace
}  // namespace corvenda
