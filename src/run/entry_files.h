// A listing's entries made to match its area's files before a mode's own
// work: an entry for each file no entry names (--add-files), written in
// the listing's own layout with its archive's FILE_ID.DIZ for a
// description, and the entries of files that are gone taken out
// (--drop-missing).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "files/files.h"
#include "layouts/layout.h"
#include "listing/listing.h"

namespace corvenda {

struct EntryFiles {
  bool add = false;
  bool drop = false;
  // The last column of the rows a description flows into.
  int width = 79;
};

struct EntryEdits {
  int added = 0;
  int described = 0;
  int dropped = 0;
  // Every file entry's file is missing: the listing is kept apart from its
  // files, and nothing is taken out of it.
  bool kept_apart = false;
  // What a run says of the edits beside its count, a line each, without
  // the listing's name: an archive that could not be read, a name not
  // added.
  std::vector<std::string> said;

  bool any() const { return added > 0 || dropped > 0; }
};

// `listing` read for its layout (every line an entry, its original bytes
// kept), `layout` read from it; `files` the area's (run/area_files.h),
// their archives opened through `file_system` in the area's directory
// `area`.
EntryEdits EditEntries(Listing& listing, const Layout& layout, std::span<const DirectoryEntry> files,
                       FileSystem& file_system, const Text& area, const EntryFiles& what);

// "3 entries added, 2 described from their archives", "2 entries
// dropped"; with `to_come`, as --check says them ("3 entries to add").
std::string EditsWords(const EntryEdits& edits, bool to_come);

}  // namespace corvenda
