// How four boards' FILES.BBS imports read a listing, so that the end-to-end
// tests can read what a run stores as each board would and see every name and
// every word of each description arrive, in order. Each model follows only
// the board's stated reading rules; where they leave room, the comments in
// board_imports.cpp say which way the model goes.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace corvenda::testing {

struct ImportedEntry {
  std::string name;
  // The description as the board holds it, split into words at spaces.
  std::vector<std::string> words;

  friend bool operator==(const ImportedEntry&, const ImportedEntry&) = default;
};

// A failed expectation shows the entry, not its bytes.
void PrintTo(const ImportedEntry& entry, std::ostream* out);

// In all of these, `listing` is the file's bytes; its lines end in CR LF or
// in LF alone, and a last line without an end is read too.

// Synchronet's addfiles: a line that begins with a letter, digit or `_`
// begins an entry, its description read from byte `description_offset`
// (from 0; CorVenda's listings are imported at 13). A negative offset reads
// as an import without one: the description starts at its first letter.
// Lines whose leading run of other bytes holds a `|` and white space after
// it add the rest of the line, from its first letter, digit or `_`.
std::vector<ImportedEntry> ImportSynchronet(std::string_view listing, int description_offset = 13);

// Mystic's mutil with its default settings: an entry from each line that does
// not begin with a space, continued from byte 13 of lines that do; every
// description line is cut to 50 bytes and an entry keeps at most
// `max_description_lines` of them (never more than 99). A bare name is
// read as its own description, unless spaces follow it: then it has none.
std::vector<ImportedEntry> ImportMystic(std::string_view listing, int max_description_lines = 99);

// ENiGMA½ in its counter layout (`NAME  [0]  description`, continued by 31
// spaces and `| `); no entries at all when none of the first ten lines is
// of that layout, as the import would then take another.
std::vector<ImportedEntry> ImportEnigma(std::string_view listing);

// Maximus 3.02: one entry a line, lines cut at 1,024 bytes, leading `/`
// flags dropped from the description, names shown in 12 bytes. Lines that
// begin with a space, `-` or a byte below 32 or from 127 are comments.
std::vector<ImportedEntry> ImportMaximus(std::string_view listing);

// The comment lines Maximus shows as they stand, in order, without their
// line ends.
std::vector<std::string> MaximusCommentLines(std::string_view listing);

// The words of a text, split at runs of spaces.
std::vector<std::string> WordsOf(std::string_view text);

}  // namespace corvenda::testing
