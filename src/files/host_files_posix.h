// Opening files on a POSIX host once FindHostPath has found them.
//
// No file is locked: other programs may read and write a file while the
// program has it open, as under the DOS sharing mode deny none.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "files/file_status_posix.h"
#include "files/files.h"
#include "files/host_path_posix.h"

namespace corvenda {

// Looks at the file before it opens it, so that a FIFO or a device is
// refused without being opened (which could wait, or act on the device).
// `loaded`, when given, receives the status of the file that was opened.
std::unique_ptr<InputFile> OpenHostInput(const HostPath& source, OpenedStatus* loaded = nullptr);

// The entries of a directory that FindHostPath found (FileSystem::
// ReadDirectory), in the directory's order: what each is comes from
// fstatat, links followed; a link that leads nowhere is looked at itself.
// With kKinds alone, an entry the directory says the kind of (d_type) is
// not looked at, and has no size and time.
std::vector<DirectoryEntry> ReadHostDirectory(const HostPath& directory,
                                              EntryFacts facts = EntryFacts::kSizesAndTimes);

// The file of an entry of the directory that `directory` names, by the
// entry's bytes as they are (FileSystem::OpenEntry).
std::unique_ptr<InputFile> OpenHostEntry(const Text& directory, std::string_view entry);

// The size, time and kind of an entry of that directory by its bytes as
// they are, links followed (FileSystem::ReadEntryFacts).
void ReadHostEntryFacts(const Text& directory, DirectoryEntry& entry);

// What the stores of one run learn once: the listings already swept of the
// temporary files that killed runs left beside them (by a number for each
// path: a board of many areas costs a few bytes an area; two paths that
// share one by chance only leave the second's leftovers to the next run),
// and whether an unnamed file can be named through /proc.
struct StoreSession {
  std::unordered_set<std::uint64_t> swept;
  std::optional<bool> names_unnamed_files;
};

// Refuses, before anything is written, a file that is not regular, that has
// the read-only attribute (no write permission bit at all; checked by the
// program itself, so it holds for root too) or that may not be written.
//
// The new content goes to a file created beside the listing, without a
// name where the file system allows (O_TMPFILE) and otherwise named
// ".<name>.corvenda-XXXXXX", and Commit gives it that name, if it has none,
// and renames it over the listing, so a full disk, a device error or the
// end of the program at any moment leaves the listing whole: old or new,
// never part of either. The file is locked (flock) until it is renamed or
// gone; before creating it, the store removes the files of that name that
// killed runs left, those whose lock it can have. The listing keeps
// its permission bits and, where the host allows, its owner and group. A
// listing reached through a symbolic link has the link's target replaced;
// the link stays. A listing with several hard links is replaced under the
// name it was reached by; its other names keep the old listing, whole.
//
// A directory that refuses a new file refuses the listing too: rewriting
// it in place is the one way its content could be torn, and it stays as it
// was.
//
// `loaded` is the status the listing had when it was loaded, if it was: the
// store starts from it, and an owner's write check is told from it. A
// listing that another program has changed, replaced or removed since then
// is refused with kPermissionDenied (one removed at this opening where the
// host is asked about it, the others at Commit, which looks at the name
// just before the rename): the other program's work stands.
std::unique_ptr<StoredFile> OpenHostStore(const HostPath& target, const OpenedStatus* loaded,
                                          StoreSession& session);

// What OpenHostStore refuses before it writes, checked without writing: the
// directory is asked whether it would take a new file.
void CheckHostStore(const HostPath& target, const OpenedStatus* loaded);

}  // namespace corvenda
