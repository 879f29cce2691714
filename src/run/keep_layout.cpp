#include "run/keep_layout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "layouts/layout.h"
#include "layouts/reflow.h"

namespace corvenda {

std::optional<ListingWork> KeepLayout(Listing& listing, int width, std::string_view name) {
  const Layout layout = ReadLayout(LinesOf(listing));
  if (layout.quickbbs()) return std::nullopt;
  ListingWork work;
  if (!LeavesRoomForText(layout, width)) {
    work.left = true;
    work.said.push_back(std::string(name) + ": the text column " + std::to_string(TextColumn(layout)) +
                        " leaves fewer than " + std::to_string(kLeastTextColumns) +
                        " columns within the width " + std::to_string(width) + "; kept as it is");
    return work;
  }
  const std::vector<std::size_t> first_lines = KeepRowsTogether(listing, layout);
  const std::string_view line_end = LineEndBytes(listing.line_ends);
  bool reflowed = false;
  for (std::size_t k = 0; k < first_lines.size(); ++k) {
    ListingEntry& entry = listing.entries[k];
    const LineReading& first = layout.lines[first_lines[k]];
    // An entry without the listing's fields, and every other line, stays.
    if (first.role == LineRole::kEntry && (first.fields || layout.fields.empty())) {
      std::optional<std::string> flowed =
          ReflowEntry(RowsOf(entry, listing.line_ends), first, layout, width, line_end);
      if (flowed) entry.text = Text::Adopt(std::move(*flowed));
      reflowed = reflowed || flowed.has_value();
    }
  }
  // A listing none of whose entries is re-flowed, and none put in or taken
  // out, stands as it is, and is not stored at all.
  const bool edited = std::any_of(listing.entries.begin(), listing.entries.begin() + listing.count,
                                  [](const ListingEntry& entry) { return entry.added || entry.omitted; });
  if (!reflowed && !edited) {
    for (std::size_t k = 0; k < first_lines.size(); ++k) listing.entries[k].exact = true;
    return work;
  }
  KeepWhatEndsTheFile(listing);
  for (std::size_t k = 0; k < first_lines.size(); ++k) {
    ListingEntry& entry = listing.entries[k];
    entry.exact = listing.StandsAsStored(k);
    // An entry put in counts the lines it is stored as.
    if (!entry.exact) work.changed_lines += entry.added ? 1 : entry.read_lines;
  }
  return work;
}

}  // namespace corvenda
