#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "rewrap/rewrap.h"

namespace corvenda {
namespace {

// One listing line per file of the sample archive listing: the name padded
// to the description column, then the description lines joined by spaces.
std::vector<Text> RealisticListing(std::size_t count) {
  std::ifstream in(CORVENDA_CORPUS_DIR "/bfds/FILES.BBS", std::ios::binary);
  std::vector<Text> lines;
  std::string line, entry;
  auto flush = [&] {
    if (!entry.empty() && lines.size() < count) lines.emplace_back(entry);
    entry.clear();
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t text = line.find_first_not_of(' ');
    if (text == std::string::npos) continue;
    if (text == 0) {
      flush();
      std::string name = line.substr(0, line.find(' '));
      name.resize(std::max<std::size_t>(name.size(), 12), ' ');
      entry = name + " ";
    } else {
      if (entry.back() != ' ') entry += ' ';
      entry += line.substr(text);
    }
  }
  flush();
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

void BM_RewrapRealisticListing(benchmark::State& state) {
  const std::vector<Text> listing = RealisticListing(1000);
  std::size_t bytes = 0;
  for (const Text& line : listing) bytes += static_cast<std::size_t>(line.Length());
  for (auto _ : state) {
    for (const Text& line : listing) benchmark::DoNotOptimize(RewrapEntry(line, 5));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["lines"] = static_cast<double>(listing.size());
}
BENCHMARK(BM_RewrapRealisticListing);

// The run hands each line over to the re-wrap without a copy, so the copy
// made here for every pass is left out of the time. Passes rotate over
// several different lines: one line again and again lets the branch
// predictor learn it by heart, which flatters short lines more than long ones.
void BM_RewrapLongLine(benchmark::State& state) {
  std::vector<Text> lines;
  for (unsigned seed = 1; seed <= 16; ++seed) {
    lines.emplace_back(ShortWordsAndSpaceRuns(static_cast<std::size_t>(state.range(0)), seed));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Text copy = lines[next++ % lines.size()];
    state.ResumeTiming();
    benchmark::DoNotOptimize(RewrapEntry(std::move(copy), 0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RewrapLongLine)->Arg(4096)->Arg(8192)->Arg(16384)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvenda
