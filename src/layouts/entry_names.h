// The names a listing's entries start with, and how they compare with the
// names of the files in the area's directory. DOS compares names without
// regard to the case of the ASCII letters and takes every other byte as it
// is, on both hosts; a name longer than 8.3 (a CD-ROM of long names) is
// compared whole, never cut to 8.3. The same folding orders names: byte by
// byte, with a to z taken as A to Z.
//
// An entry names a file when its name has a dot in it: a QuickBBS title
// line at column 1 ("SHAREWARE GAMES") is an entry of the layout but names
// no file, and is never a file gone missing. Any entry covers the file of
// its name, dot or none, so that a file without a dot that was listed once
// is not listed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"

namespace corvenda {

// The name an entry's line starts with: its bytes up to the first blank.
std::string_view EntryName(std::string_view line);

// Whether an entry's name is a file's: it has a dot in it.
bool NamesAFile(std::string_view name);

// The name as DOS compares it: a to z as A to Z, every other byte as it is.
// Two names are the same file's exactly when their keys are equal, and
// sort as their keys do.
std::string FileNameKey(std::string_view name);

// Whether two names are the same file's, as DOS compares them.
bool SameFileName(std::string_view a, std::string_view b);

// Whether `a` sorts before `b`: byte by byte, a to z as A to Z, a name
// before the longer names it begins.
bool NameBefore(std::string_view a, std::string_view b);

// A set of names, looked up as DOS compares them. It holds the names as
// given, which must outlive it: a board's directories hold thousands of
// names, and none is copied. The names sit in one open table by their
// folded hashes, none in a node of its own.
class NameIndex {
 public:
  NameIndex() = default;
  explicit NameIndex(std::span<const std::string_view> names);
  void Add(std::string_view name);
  bool Has(std::string_view name) const;
  // Calls `each` with the place (in the order added) of every name that
  // is `name`'s file: names that differ in case alone are one to DOS, but
  // a POSIX directory may hold both.
  template <typename Each>
  void ForEachSame(std::string_view name, Each each) const;

  // The folded hash: names that are one file's hash alike.
  static std::uint64_t HashOf(std::string_view name);

 private:
  struct Named {
    std::uint64_t hash;
    std::string_view name;
  };
  void Grow();

  std::vector<Named> names_;
  // Places in names_ plus one; 0 for a free slot. A power of two in size,
  // at most half of it taken.
  std::vector<std::uint32_t> slots_;
};

template <typename Each>
void NameIndex::ForEachSame(std::string_view name, Each each) const {
  if (slots_.empty()) return;
  const std::uint64_t hash = HashOf(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const Named& named = names_[slots_[slot] - 1];
    if (named.hash == hash && SameFileName(named.name, name)) each(static_cast<std::size_t>(slots_[slot] - 1));
  }
}

// An entry of a listing that names a file: its name, and the index of its
// line (0 for the first).
struct FileEntry {
  std::string_view name;
  std::size_t line = 0;
  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

// The entries of `lines` (as `layout`, read from them, says) that name
// files, in the order they stand.
std::vector<FileEntry> FileEntriesOf(std::span<const std::string_view> lines, const Layout& layout);

// A listing against its directory.
struct NameMatch {
  // The indexes in `files` of those no entry names, in their order.
  std::vector<std::size_t> unlisted;
  // The file entries that name no file of `files`, in the listing's order.
  std::vector<FileEntry> without_file;
};

// `files`: the names of the area's files, those that are not the area's
// (the listing itself, FILE_ID.DIZ, hidden files...) left out already.
NameMatch MatchNames(std::span<const std::string_view> lines, const Layout& layout,
                     std::span<const std::string_view> files);

}  // namespace corvenda
