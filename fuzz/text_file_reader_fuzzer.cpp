// TextFileReader over an in-memory file handed out in chunks of varying
// size, against the line format read byte by byte; and a listing decided in
// place, against the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "files/memory_input_testing.h"
#include "listing/listing_reader.h"
#include "listing/text_file.h"
#include "listing/text_file_testing.h"
#include "rewrap/rewrap_rule.h"

namespace corvenda {
namespace {

// What reading a listing comes to: its failure, or whether it fits, its
// count and how many of its entries change. `whole_bytes` 0: line by line.
struct ListingOutcome {
  std::optional<FailureKind> failure;
  bool fits = false;
  int count = 0;
  int changes = 0;
  friend bool operator==(const ListingOutcome&, const ListingOutcome&) = default;
};

ListingOutcome OutcomeOf(std::unique_ptr<InputFile> file, const RewrapRule& rule, ListingUse use,
                         std::size_t whole_bytes) {
  ListingOutcome outcome;
  static Listing listing;
  try {
    if (whole_bytes == 0) {
      TextFileReader reader(std::move(file));
      outcome.fits = ReadListing(reader, rule, false, listing);
    } else {
      ListingBuffer buffer;
      outcome.fits = ReadListingFrom(std::move(file), rule, use, buffer, listing, whole_bytes);
    }
  } catch (const Failure& failure) {
    outcome.failure = failure.kind();
    return outcome;
  }
  outcome.count = listing.count;
  if (listing.decided_changes) {
    outcome.changes = *listing.decided_changes;
    return outcome;
  }
  for (int k = 0; k < listing.count; ++k) {
    const ListingEntry& entry = listing.entries[static_cast<std::size_t>(k)];
    if (!entry.exact || !rule.Keeps(entry.text.Bytes()))
      ++outcome.changes;
  }
  return outcome;
}

}  // namespace
}  // namespace corvenda

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvenda;
  if (size < 2) return -1;
  // The first two bytes choose the chunk sizes; the rest is the file.
  const std::vector<std::size_t> chunks = {1u + data[0], 1u + data[1] * 300u, 1, 7};
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const ReferenceLines expected = ReadReferenceLines(bytes);

  TextFileReader reader(std::make_unique<MemoryInput>(bytes, chunks));
  ReferenceLines read;
  try {
    while (!reader.AtEnd()) read.lines.push_back(std::string(reader.ReadLine().Bytes()));
    if (reader.AtEnd() != true) std::abort();
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kStringTooLong) std::abort();
    read.too_long = true;
  }
  if (read.too_long != expected.too_long || read.lines != expected.lines) std::abort();

  // A listing decided in place is one whose lines, written back, are its
  // bytes, and it counts the lines that the re-wrap changes.
  const RewrapRule rule(5);
  if (const std::optional<PlainListing> plain = ScanPlainListing(bytes, rule)) {
    std::string written;
    int changes = 0;
    for (const std::string& line : expected.lines) {
      written += line + "\r\n";
      if (!rule.Keeps(line)) ++changes;
    }
    if (expected.too_long || written != bytes) std::abort();
    if (plain->count != static_cast<int>(expected.lines.size()) || plain->changes != changes) std::abort();
  }

  // Decided in blocks as a large listing is, or read line by line, a listing
  // comes to the same.
  for (const ListingUse use : {ListingUse::kStore, ListingUse::kCount}) {
    const ListingOutcome whole =
        OutcomeOf(std::make_unique<MemoryInput>(bytes, chunks), rule, use, 0);
    const ListingOutcome blocks =
        OutcomeOf(std::make_unique<MemoryInput>(bytes, chunks), rule, use, 1u + data[0] % 64);
    if (!(whole == blocks)) std::abort();
  }
  return 0;
}
