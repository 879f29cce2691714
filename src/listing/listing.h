// A listing as a run holds it: its entries, and what is known of each.
// How a listing is read is in listing/listing_reader.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "layouts/layout.h"
#include "layouts/rule_listing.h"
#include "listing/line_ends.h"
#include "listing/listing_limits.h"
#include "rewrap/continuation.h"

namespace corvenda {

// Whether the re-wrap keeps an entry, when that was decided as it was read.
enum class Verdict : unsigned char { kUndecided, kKeeps, kChanges };

// One entry of a listing: one line of its file, or the lines that were
// joined into it.
struct ListingEntry {
  // Its bytes, without their line end.
  Text text;
  // Where in the file its line ends (the last of its lines, for one
  // joined from several).
  std::uint64_t end = 0;
  // How many lines of the file it was read from.
  int read_lines = 1;
  // Whether it stands in the file exactly as it would be written back.
  bool exact = false;
  Verdict verdict = Verdict::kUndecided;
  // Stored as nothing at all: a line a board's form leaves out.
  bool omitted = false;
  // Stored without a line end after it: a listing's last line kept as it
  // was, its text holding what followed it in the file, or one that ends
  // in an LF in a listing of CR line ends (a CR LF after it would be read
  // as bytes of the line).
  bool unended = false;
  // Read from no line of the file: put into the listing (a new file's
  // entry), where its old form is empty.
  bool added = false;
};

struct Listing {
  int count = 0;
  // The most lines it may hold as read, and as stored; 0 for no limit.
  int max_lines = kDefaultMaxLines;
  // When set, the entries are not held: the listing was decided from its
  // bytes, and the re-wrap, or writing it back, changes this many of them.
  std::optional<int> decided_changes;
  // Grown as lines come and never shrunk: the texts are used again, area
  // after area. Entries 0 to count - 1 are the listing's.
  std::vector<ListingEntry> entries;
  // How its file's lines end, and how it is stored.
  LineEnds line_ends = LineEnds::kCrLf;
  // The file's bytes as they are, when the run compares entries with what
  // they were read from: for the diff, and for a listing whose lines are
  // joined, whose entries may be stored as the lines they came from.
  std::string original;
  // Set by the run where the default rule works only on the listings it is
  // for: the lines are looked at as they are read, and a listing that may
  // be of another layout is read into entries, not decided from its bytes.
  bool looks_at_layout = false;
  LayoutLook look;

  // The entries read, for what is made of them (the stored listing, the
  // diff); fails for a listing that was only decided, which holds none.
  std::span<const ListingEntry> Entries() const;
  // Whether one more line would be more than it may hold.
  bool Full() const { return max_lines != 0 && count >= max_lines; }
  // The entry the next line is read into: entry `count`, grown if need be,
  // its text keeping the memory it had.
  ListingEntry& EntryToRead();
  // Whether entry k, stored, gives back the bytes it was read from; for a
  // listing read with its original bytes.
  bool StandsAsStored(std::size_t k) const;
  // The lines the entries take when stored: an entry cut into lines holds
  // a line end between them.
  long long StoredLines() const;
  // Entry k's rows, cut into lines parted by CR LF, parted by the
  // listing's own line end instead.
  void EndRowsAsLines(std::size_t k);
};

// Joins each continuation line of `form` to the entry above it, as
// JoinContinuation does: not the first line, nor one under an empty line.
// Fails with kStringTooLong for a joined entry too long for a text.
void JoinContinuationLines(Listing& listing, RuleContinuation form);

// Puts each line that `layout` reads as a continuation line into the entry
// above it as it stands, the listing's line end between them: an entry of
// a listing of its own layout with its continuation lines, its rows. Gives
// the line each entry now begins with. Fails with kStringTooLong for an
// entry too long for a text.
std::vector<std::size_t> KeepRowsTogether(Listing& listing, const Layout& layout);

// The lines of a listing read for its layout, every line an entry.
std::vector<std::string_view> LinesOf(const Listing& listing);

// Makes the last entry stand as the file ends: without a line end where
// its line had none, and with the bytes that followed it (a Ctrl-Z and
// what is behind it, NULs) as they were. After an added or an omitted last
// entry those bytes are an entry of their own, one more. For a listing
// read with its original bytes.
void KeepWhatEndsTheFile(Listing& listing);

// Among CR line ends a CR LF after an LF would be read back as bytes of the
// line: a last entry that ends in an LF is stored without a line end.
void LeaveNoLineEndAfterAnLf(Listing& listing);

// The rows of an entry that KeepRowsTogether made, without their line ends.
std::vector<std::string_view> RowsOf(const ListingEntry& entry, LineEnds ends);
// The same into `rows`, whose memory is kept from entry to entry.
void RowsOf(const ListingEntry& entry, LineEnds ends, std::vector<std::string_view>& rows);

}  // namespace corvenda
