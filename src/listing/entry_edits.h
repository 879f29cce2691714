// Entries put into a listing for the files of its area: a new file's
// entry (--add-files). It works on a listing read for its layout (every
// line an entry, its original bytes kept) with the layout read from its
// lines (LinesOf), before anything else changes it, and changes no other
// line's bytes: the file stored gives back every line it had, with the
// new lines among them.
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
#pragma once

#include <cstddef>
#include <span>
#include <string>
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

}  // namespace corvenda
