// The files of a listing's area: what its directory holds that a listing
// may name, and how a listing stands against them (--files, --add-files,
// --drop-missing).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "layouts/entry_names.h"
#include "layouts/layout.h"

namespace corvenda {

// The entries of an area's directory that are files of the area: regular
// files, not hidden, whose names do not begin with a dot (the store's own
// temporary files among them), other than the listing, FILE_ID.DIZ,
// DESCRIPT.ION, TRANS.TBL, the control file and the file `to` names.
std::vector<DirectoryEntry> AreaFilesOf(std::vector<DirectoryEntry> entries, std::string_view to);

// The files' names, which must outlive what is made of them.
std::vector<std::string_view> NamesOf(std::span<const DirectoryEntry> files);

// A listing against its area's files.
struct FilesFindings {
  // The files no entry names, in the directory's order.
  std::vector<const DirectoryEntry*> not_listed;
  // The file entries without their file, in the listing's order.
  std::vector<FileEntry> without_file;

  bool matches() const { return not_listed.empty() && without_file.empty(); }
};

FilesFindings CompareWithFiles(std::span<const std::string_view> lines, const Layout& layout,
                               std::span<const DirectoryEntry> files);

// "2 files not listed, 1 entry without its file": the counts that are not
// 0, or nothing.
std::string FindingsWords(long long not_listed, long long without_file);

}  // namespace corvenda
