/*
 * Hands out, joins, counts and ends the entries a listing holds. The vector only grows, and
 * `count` tells how much of it is the listing, so joining lines moves the kept entries to the
 * front and lowers `count`, leaving spare slots behind. Each entry carries the place in the file
 * where it ends; joining hands that on, and KeepWhatEndsTheFile uses it to find the bytes after
 * the last entry. A layout goes by line index, so it has to be read before lines are joined.
 */
#include "listing/listing.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/failure.h"
#include "listing/listing_diff.h"

namespace corvenda {

std::span<const ListingEntry> Listing::Entries() const {
  // A listing decided from its bytes holds no lines to store or to diff.
  if (decided_changes) Fail(FailureKind::kIllegalFunctionCall);
  // Cut at `count`: slots beyond it hold leftovers of earlier lines.
  return std::span<const ListingEntry>(entries.data(), static_cast<std::size_t>(count));
}

// Resets everything but the text, which the caller must set, and leaves `count` for the caller to
// raise. Growing the vector can move the entries, so references to others do not outlive this
// call.
ListingEntry& Listing::EntryToRead() {
  const auto k = static_cast<std::size_t>(count);
  if (k == entries.size()) entries.emplace_back();
  ListingEntry& entry = entries[k];
  entry.end = 0;
  entry.read_lines = 1;
  entry.exact = false;
  entry.verdict = Verdict::kUndecided;
  entry.omitted = false;
  entry.unended = false;
  entry.added = false;
  return entry;
}

bool Listing::StandsAsStored(std::size_t k) const {
  return !EntryChanged(original, Entries(), k, line_ends);
}

long long Listing::StoredLines() const {
  const std::string_view line_end = LineEndBytes(line_ends);
  long long lines = 0;
  for (const ListingEntry& entry : Entries()) {
    if (entry.omitted) continue;
    const std::string_view bytes = entry.text.Bytes();
    // An entry counts one line plus one for each line end inside it: "a CR LF b" gives 2. If an
    // unended text itself closes with a line end, the search below already counts its last line,
    // so nothing is added here.
    lines += entry.unended && bytes.ends_with(line_end) ? 0 : 1;
    for (std::size_t at = bytes.find(line_end); at != std::string_view::npos;
         at = bytes.find(line_end, at + line_end.size())) {
      ++lines;
    }
  }
  return lines;
}

// A file of LF line ends holds no CR, and gets none from its rows.
void Listing::EndRowsAsLines(std::size_t k) {
  if (line_ends == LineEnds::kCrLf) return;
  std::string_view bytes = entries[k].text.Bytes();
  // Most of the work is skipped for an entry of a single row, whose text stays as it is.
  if (bytes.find("\r\n") == std::string_view::npos) return;
  std::string rows;
  for (std::size_t cut = bytes.find("\r\n"); cut != std::string_view::npos; cut = bytes.find("\r\n")) {
    rows.append(bytes.substr(0, cut));
    rows += '\n';
    bytes.remove_prefix(cut + 2);
  }
  rows.append(bytes);
  // Set only now, because `bytes` looks into the old text until the last row is copied.
  entries[k].text = Text(rows);
}

void JoinContinuationLines(Listing& listing, RuleContinuation form) {
  std::size_t kept = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(listing.count); ++k) {
    ListingEntry& line = listing.entries[k];
    // `kept - 1` is the last entry kept, not line k - 1, so several continuation lines in a row
    // all join the same entry.
    if (kept > 0 && !listing.entries[kept - 1].text.Empty()) {
      ListingEntry& above = listing.entries[kept - 1];
      if (const std::optional<std::string_view> text = ContinuationText(line.text.Bytes(), form)) {
        JoinContinuation(above.text, *text);
        above.exact = false;
        above.verdict = Verdict::kUndecided;
        // The entry now ends where the joined line did, and takes over whether that line had an
        // end; the tail of the file is found from this.
        above.end = line.end;
        above.unended = line.unended;
        ++above.read_lines;
        continue;
      }
    }
    // Swapped, not copied, so the text memory of both slots remains for later lines.
    if (kept != k) std::swap(listing.entries[kept], line);
    ++kept;
  }
  listing.count = static_cast<int>(kept);
}

std::vector<std::size_t> KeepRowsTogether(Listing& listing, const Layout& layout) {
  const std::string_view line_end = LineEndBytes(listing.line_ends);
  std::vector<std::size_t> first_lines;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(listing.count); ++k) {
    ListingEntry& line = listing.entries[k];
    // `layout.lines` is indexed by the line as read, hence k and not `kept`. A continuation line
    // at the very top has nothing above it and begins an entry.
    if (kept > 0 && layout.lines[k].role == LineRole::kContinuation) {
      ListingEntry& above = listing.entries[kept - 1];
      std::string rows = std::move(above.text).Release();
      rows += line_end;
      rows += line.text.Bytes();
      above.text = Text::Adopt(std::move(rows));
      above.exact = false;
      above.end = line.end;
      above.unended = line.unended;
      ++above.read_lines;
      continue;
    }
    if (kept != k) std::swap(listing.entries[kept], line);
    // For an entry, its continuation line and another entry this gives 0 and 2.
    first_lines.push_back(k);
    ++kept;
  }
  listing.count = static_cast<int>(kept);
  return first_lines;
}

void KeepWhatEndsTheFile(Listing& listing) {
  if (listing.count == 0) return;
  ListingEntry& last = listing.entries[static_cast<std::size_t>(listing.count - 1)];
  const std::string_view file = listing.original;
  // Held to the file's size, as substr fails for a start beyond the end.
  const auto end = static_cast<std::size_t>(std::min<std::uint64_t>(last.end, file.size()));
  // After a line taken out or put in, what followed the last line of the
  // file stands on its own, as it was, and so does the diff.
  if (last.omitted || last.added) {
    if (end == file.size()) return;
    // May move the entries, so `last` is not used from here on.
    ListingEntry& rest = listing.EntryToRead();
    rest.text = Text(file.substr(end));
    rest.end = file.size();
    rest.read_lines = 0;
    rest.exact = true;
    rest.unended = true;
    ++listing.count;
    return;
  }
  // A last line stored without a line end has none, whatever its last byte.
  const bool ended =
      !last.unended && end > 0 && (file[end - 1] == '\n' || file[end - 1] == '\r');
  if (ended && end == file.size()) return;
  std::string text(last.text.Bytes());
  // The entry becomes unended below, so its own line end has to go into the text, ahead of the
  // bytes that followed it: "b", CR LF, Ctrl-Z.
  if (ended) text += LineEndBytes(listing.line_ends);
  // `last.end` is not moved on, so a second call would append these bytes again.
  text.append(file.substr(end));
  last.text = Text::Adopt(std::move(text));
  last.unended = true;
}

void LeaveNoLineEndAfterAnLf(Listing& listing) {
  if (listing.count == 0 || listing.line_ends != LineEnds::kCrLf) return;
  ListingEntry& last = listing.entries[static_cast<std::size_t>(listing.count - 1)];
  if (!last.omitted && last.text.Bytes().ends_with('\n')) last.unended = true;
}

// The views look into the entries' texts and hold only until those change.
std::vector<std::string_view> LinesOf(const Listing& listing) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(listing.count));
  for (const ListingEntry& entry : listing.Entries()) lines.push_back(entry.text.Bytes());
  return lines;
}

// Among CR line ends a CR right after an LF is a byte of its line, which
// may so hold a CR LF; no row but a file's last ends in an LF.
std::vector<std::string_view> RowsOf(const ListingEntry& entry, LineEnds ends) {
  std::vector<std::string_view> rows;
  RowsOf(entry, ends, rows);
  return rows;
}

void RowsOf(const ListingEntry& entry, LineEnds ends, std::vector<std::string_view>& rows) {
  const std::string_view line_end = LineEndBytes(ends);
  rows.clear();
  const std::string_view text = entry.text.Bytes();
  std::size_t row = 0;
  for (std::size_t cut = text.find(line_end); cut != std::string_view::npos;
       cut = text.find(line_end, cut + 1)) {
    // An LF right before the CR LF means the CR LF belongs to the row. At the start of a row that
    // LF is the end of the previous one, so `cut > row` keeps empty rows: "a", CR LF, CR LF, "b"
    // gives three.
    if (cut > row && text[cut - 1] == '\n') continue;
    rows.push_back(text.substr(row, cut - row));
    row = cut + line_end.size();
  }
  // Added even when empty, so every entry has at least one row.
  rows.push_back(text.substr(row));
}

}  // namespace corvenda
