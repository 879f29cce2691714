// Entries put into a listing and taken out of it, for the files of its
// area: a new file's entry (--add-files) and the entry of a file that is
// gone (--drop-missing). Both work on a listing read for its layout (every
// line an entry, its original bytes kept) with the layout read from its
// lines (LinesOf), before anything else changes it, and change no other
// line's bytes: the file stored gives back every line it had but those
// taken out, with the new lines among them.
//
// A new entry goes, in a listing whose file entries stand in order of
// name (layouts/entry_names.h), at its place in that order: after the last
// file entry whose name does not sort after its own, or before the first
// when every one does; in any other listing after its last entry. It goes
// after the lines that stand under the entry before it: its continuation
// lines, and the lines of text indented to the description column or
// further that the layout reads as lines of their own (a QuickBBS
// listing's few continued descriptions). New entries at one place stand in
// order of name. All stand before a Ctrl-Z and whatever follows it, and
// before a last line that ends in an LF among CR line ends (a CR LF after
// it would be read as bytes of that line). The new lines are stored with
// the listing's line end; a last line without its line end gets one when
// a new entry follows it.
//
// An entry taken out is marked omitted (stored as nothing) with each of
// its continuation lines, so that the diff shows those lines removed and
// every other line as it was; KeepWhatEndsTheFile keeps a Ctrl-Z that
// followed the last of them.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"
#include "listing/listing.h"

namespace corvenda {

// Whether the file entries of the listing, those taken out left aside,
// stand in order of name: none sorts before the one above it.
bool InOrderOfName(const Listing& listing, const Layout& layout);

// Puts each new entry's lines (at least one, without line ends; its name
// the first line's first word) into the listing as added entries, a line
// an entry. Gives, for each in the order given, the index of the listing's
// entry its first line now is.
std::vector<std::size_t> AddEntries(Listing& listing, const Layout& layout,
                                    std::span<const std::vector<std::string>> entries);

struct DroppedEntry {
  std::string name;
  // The index of its line (0 for the first).
  std::size_t line = 0;
  friend bool operator==(const DroppedEntry&, const DroppedEntry&) = default;
};

struct Dropped {
  // In the listing's order.
  std::vector<DroppedEntry> entries;
  // Every file entry of the listing is missing: a listing kept apart from
  // its files, of which nothing is taken out.
  bool kept_apart = false;
};

// Takes out each file entry whose name `missing` says has no file, with
// its continuation lines. An entry whose name has no dot names no file
// and stays.
Dropped DropEntries(Listing& listing, const Layout& layout,
                    const std::function<bool(std::string_view name)>& missing);

}  // namespace corvenda
