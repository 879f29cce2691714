/*
 * Adds entries to a listing in memory and marks others as omitted, guided by a layout that holds
 * one reading for each line, matched by index. AddEntries works out every place from the listing
 * as it stands and only then rebuilds the list, after which the old layout no longer matches if
 * lines were added. DropEntries removes no line but sets flags, so indexes and layout stay
 * matched. Both pass over entries already omitted when they look for names.
 */
#include "listing/entry_edits.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "base/failure.h"
#include "layouts/columns.h"
#include "layouts/entry_names.h"
#include "layouts/fields.h"

namespace corvenda {
namespace {

std::size_t CountOf(const Listing& listing) { return static_cast<std::size_t>(listing.count); }

// The layout is the listing's own, a reading a line.
void CheckLayout(const Listing& listing, const Layout& layout) {
  // One index reads both listing.entries and layout.lines throughout, so unequal counts would pair
  // lines with the wrong roles or run past an end.
  if (listing.decided_changes || layout.lines.size() != CountOf(listing)) Fail(FailureKind::kIllegalFunctionCall);
}

std::string_view LineOf(const Listing& listing, std::size_t k) { return listing.entries[k].text.Bytes(); }

bool IsEntry(const Listing& listing, const Layout& layout, std::size_t k) {
  return layout.lines[k].role == LineRole::kEntry && !listing.entries[k].omitted;
}

bool IsFileEntry(const Listing& listing, const Layout& layout, std::size_t k) {
  return IsEntry(listing, layout, k) && NamesAFile(EntryName(LineOf(listing, k)));
}

// Where the lines under the entry of line k end: its continuation lines,
// and lines of text indented as far as descriptions are.
std::size_t AfterItsLines(const Listing& listing, const Layout& layout, std::size_t k) {
  const std::size_t count = CountOf(listing);
  for (++k; k < count; ++k) {
    if (layout.lines[k].role == LineRole::kContinuation) continue;
    const std::string_view line = LineOf(listing, k);
    std::size_t text = 0;
    while (text < line.size() && IsBlank(line[text])) ++text;
    // A blank line fails text < line.size() and so ends the entry's lines, as does a rule or text
    // that starts left of the description column.
    const bool indented_text = layout.lines[k].role == LineRole::kOther && text > 0 && text < line.size() &&
                               ColumnOf(line, text) >= layout.description_column && !IsRule(line);
    if (!indented_text) break;
  }
  return k;
}

// The place of a new entry named `name`: the index of the line it goes
// before.
std::size_t PlaceOf(const Listing& listing, const Layout& layout, std::string_view name, bool ordered) {
  // In an ordered listing the new entry goes below the last file entry that does not sort after
  // it, so an equal name lands below the one already there: with A, C and E, a new C follows C's
  // lines and a new B follows A's. A name before them all goes above the first file entry. An
  // unordered listing takes it below its last entry of whatever kind.
  const std::size_t count = CountOf(listing);
  std::optional<std::size_t> after, first_file;
  for (std::size_t k = 0; k < count; ++k) {
    if (!ordered) {
      if (IsEntry(listing, layout, k)) after = k;
      continue;
    }
    if (!IsFileEntry(listing, layout, k)) continue;
    if (!first_file) first_file = k;
    if (!NameBefore(name, EntryName(LineOf(listing, k)))) after = k;
  }
  if (after) return AfterItsLines(listing, layout, *after);
  if (first_file) return *first_file;
  return count;
}

ListingEntry Added(std::string_view line, std::uint64_t end) {
  ListingEntry entry;
  entry.text = Text(line);
  entry.end = end;
  entry.read_lines = 0;
  entry.added = true;
  return entry;
}

}  // namespace

bool InOrderOfName(const Listing& listing, const Layout& layout) {
  CheckLayout(listing, layout);
  std::optional<std::string_view> above;
  for (std::size_t k = 0; k < CountOf(listing); ++k) {
    if (!IsFileEntry(listing, layout, k)) continue;
    const std::string_view name = EntryName(LineOf(listing, k));
    // Equal names are in order. A listing with no file entry also passes, and PlaceOf then gives
    // its end.
    if (above && NameBefore(name, *above)) return false;
    above = name;
  }
  return true;
}

std::vector<std::size_t> AddEntries(Listing& listing, const Layout& layout,
                                    std::span<const std::vector<std::string>> entries) {
  CheckLayout(listing, layout);
  // Tested before anything is changed, because the sorting and placing below call front() on each
  // entry.
  if (std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.empty(); })) {
    Fail(FailureKind::kIllegalFunctionCall);
  }
  const std::size_t count = CountOf(listing);
  const bool ordered = InOrderOfName(listing, layout);
  // Nothing goes after a last line that ends in an LF among CR line ends.
  const bool lf_last = count > 0 && listing.entries[count - 1].unended && !listing.entries[count - 1].omitted;
  const std::size_t latest = lf_last ? count - 1 : count;
  // The new entries in order of name, each with its place.
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so entries of equal name keep the order they were given in.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return NameBefore(EntryName(entries[a].front()), EntryName(entries[b].front()));
  });
  std::vector<std::size_t> places(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // Places count lines of the old listing; the cap puts an entry meant for the very end above
    // such a last line.
    places[k] = std::min(PlaceOf(listing, layout, EntryName(entries[k].front()), ordered), latest);
  }
  // The merge below takes places in rising order. Being stable, this sort keeps the order of name
  // among entries that share a place: C and A, both at 5, come out as A, C.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });
  std::vector<ListingEntry> placed;
  std::size_t lines = count;
  for (const std::vector<std::string>& entry : entries) lines += entry.size();
  placed.reserve(lines);
  std::vector<std::size_t> firsts(entries.size());
  std::size_t next = 0;
  // Runs one step past the last line, so that entries placed at `count` are added too.
  for (std::size_t k = 0; k <= count; ++k) {
    for (; next < order.size() && places[order[next]] == k; ++next) {
      // Its old form is empty: it ends where the line before it ends.
      const std::uint64_t end = k == 0 ? 0 : listing.entries[k - 1].end;
      // Filed under the caller's index, not the sorted one: firsts[i] is where the first line of
      // entries[i] stands in the new list.
      firsts[order[next]] = placed.size();
      for (const std::string& line : entries[order[next]]) placed.push_back(Added(line, end));
    }
    if (k < count) placed.push_back(std::move(listing.entries[k]));
  }
  listing.entries = std::move(placed);
  // CountOf reads this field and not the vector's size, so the two must change together.
  listing.count = static_cast<int>(listing.entries.size());
  return firsts;
}

Dropped DropEntries(Listing& listing, const Layout& layout,
                    const std::function<bool(std::string_view name)>& missing) {
  CheckLayout(listing, layout);
  const std::size_t count = CountOf(listing);
  Dropped dropped;
  std::size_t file_entries = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (!IsFileEntry(listing, layout, k)) continue;
    ++file_entries;
    const std::string_view name = EntryName(LineOf(listing, k));
    if (missing(name)) dropped.entries.push_back({std::string(name), k});
  }
  // When every file entry is missing none is dropped, and kept_apart tells the caller so. Nothing
  // has been marked yet, so the listing is unchanged. The test for zero keeps a listing without
  // file entries from being reported this way.
  if (file_entries > 0 && dropped.entries.size() == file_entries) {
    dropped.entries.clear();
    dropped.kept_apart = true;
    return dropped;
  }
  for (const DroppedEntry& entry : dropped.entries) {
    std::size_t k = entry.line;
    // The entry's own line is marked first, whatever follows, then its continuation lines;
    // indented lines of other text, which AfterItsLines would count, stay.
    do {
      listing.entries[k].omitted = true;
      listing.entries[k].exact = false;
      ++k;
    } while (k < count && layout.lines[k].role == LineRole::kContinuation);
  }
  return dropped;
}

}  // namespace corvenda
