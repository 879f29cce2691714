/*
 * Keeps a listing's entries in slots that are used again, `count` telling how many from the front
 * belong to it. EntryToRead hands out the slot at `count`, and JoinContinuationLines closes gaps
 * and lowers `count`. What is stored or compared goes through Entries, which fails for a listing
 * that holds no lines.
 */
#include "run/listing.h"

#include <string_view>
#include <utility>

#include "base/failure.h"
#include "run/listing_diff.h"

namespace corvenda {

std::span<const ListingEntry> Listing::Entries() const {
  // A listing decided from its bytes holds no lines to store or to diff.
  if (decided_changes) Fail(FailureKind::kIllegalFunctionCall);
  return std::span<const ListingEntry>(entries.data(), static_cast<std::size_t>(count));
}

// Leaves `count` alone, so a second call before it is raised gives the same slot. The slot's old
// text is not cleared, and growing the vector invalidates references given out earlier.
ListingEntry& Listing::EntryToRead() {
  const auto k = static_cast<std::size_t>(count);
  if (k == entries.size()) entries.emplace_back();
  ListingEntry& entry = entries[k];
  entry.end = 0;
  entry.read_lines = 1;
  entry.exact = false;
  entry.verdict = Verdict::kUndecided;
  return entry;
}

bool Listing::StandsAsStored(std::size_t k) const {
  return !EntryChanged(original, Entries(), k);
}

// An entry counts one line plus one for each CR LF inside it: "a", CR LF, "b" is 2, and an empty
// entry is 1.
long long Listing::StoredLines() const {
  long long lines = 0;
  for (const ListingEntry& entry : Entries()) {
    const std::string_view bytes = entry.text.Bytes();
    lines += 1;
    for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos;
         at = bytes.find("\r\n", at + 2)) {
      ++lines;
    }
  }
  return lines;
}

void JoinContinuationLines(Listing& listing, ContinuationForm form) {
  std::size_t kept = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(listing.count); ++k) {
    ListingEntry& line = listing.entries[k];
    if (kept > 0 && !listing.entries[kept - 1].text.Empty()) {
      ListingEntry& above = listing.entries[kept - 1];
      if (const std::optional<std::string_view> text = ContinuationText(line.text.Bytes(), form)) {
        JoinContinuation(above.text, *text);
        above.exact = false;
        above.verdict = Verdict::kUndecided;
        above.end = line.end;
        ++above.read_lines;
        continue;
      }
    }
    // Moves an entry down over slots whose text was joined above: of A, its continuation and B, B
    // goes to slot 1 and `count` becomes 2.
    if (kept != k) std::swap(listing.entries[kept], line);
    ++kept;
  }
  listing.count = static_cast<int>(kept);
}

}  // namespace corvenda
