// How a run would change a listing, as a unified diff (the format of
// diff -u, three lines of context) from the file as it is to the file as
// the run stores it.
//
// The diff works on the lines that diff(1) and patch(1) see, each ended by
// its LF, so that patch applied to the old file gives the new one byte for
// byte: a listing line's CR LF ends such a line, and an LF inside a listing
// line parts it in two. A re-wrap keeps one entry per listing line, so the
// old and new forms of entry k are paired: an unchanged entry gives context,
// a changed one its old lines removed and its new lines added.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "base/text.h"
#include "listing/listing.h"

namespace corvenda {

// Takes each line of the diff with its line end, as it is made: a diff is
// never held whole, which for a large listing would take twice its size.
// The first character tells what a line is: '-' and '+' (the header lines
// "---" and "+++" first), '@' for a hunk's header, ' ' for context, '\'
// for "\ No newline at end of file".
using DiffSink = std::function<void(std::string_view line)>;

// `old_file`: the file's bytes. `entries`: the new entries, each stored as
// its text and the line end of `ends`, each with the end of its old form in
// `old_file`;
// whatever follows the last entry's end (NULs, a Ctrl-Z and what is behind
// it) belongs to the last entry. Gives no lines when the two files are the
// same.
void ListingDiff(std::string_view name, std::string_view old_file,
                 std::span<const ListingEntry> entries, LineEnds ends, const DiffSink& sink);

// Whether entry k's old form (as ListingDiff takes `old_file` and the
// entries' ends) is other than the entry stored: its text, then its line
// end.
bool EntryChanged(std::string_view old_file, std::span<const ListingEntry> entries, std::size_t k,
                  LineEnds ends);

// How many entries the diff of the same files would show changed.
int CountChangedEntries(std::string_view old_file, std::span<const ListingEntry> entries,
                        LineEnds ends);

}  // namespace corvenda
