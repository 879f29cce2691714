// The DOS file services the run needs, behind a narrow interface so tests
// can put a fake in place of the host's disk.
//
// Names are DOS names as the program forms them: an optional drive letter,
// backslashes between components, letter case that does not matter. Every
// error of the host is a failure of the run (base/failure.h), carrying the
// kind that matches it best.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace corvenda {

// A file open for reading, shared with other programs (deny none).
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to `size` bytes into `buffer`; gives 0 at the end of the file.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Goes back to the file's first byte, to read the file again.
  virtual void Rewind() = 0;
  // The file's size in bytes (a host's file: the size it had when it was
  // opened).
  virtual std::uint64_t Size() = 0;
  // Reads `size` bytes from `offset` into `buffer`, fewer only where the
  // file ends first (none from its end on): a count short of `size` is the
  // end of the file. Where Read goes on is left as it was.
  virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
};

// Bytes already in memory, handed out as a file's; they must outlive it.
class BytesInputFile final : public InputFile {
 public:
  explicit BytesInputFile(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = bytes_.copy(buffer, size, at_);
    at_ += count;
    return count;
  }
  void Rewind() override { at_ = 0; }
  std::uint64_t Size() override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (offset >= bytes_.size()) return 0;
    return bytes_.copy(buffer, size, static_cast<std::size_t>(offset));
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The new content of an existing or missing file. The file on disk keeps its
// old content until Commit, which replaces it whole in one step; destroying
// a StoredFile that was not committed, or the end of the program at any
// moment, leaves the old file exactly as it was, never a part of the new.
class StoredFile {
 public:
  virtual ~StoredFile() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual void Commit() = 0;
};

// A moment as the clock of the machine shows it where the program runs.
struct LocalTime {
  int year = 0;    // as 1996
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 59 (60 for a leap second)
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// What a directory's read tells of each entry beside its name and kind.
enum class EntryFacts : unsigned char { kKinds, kSizesAndTimes };

// One entry of a directory, as ReadDirectory finds it.
struct DirectoryEntry {
  // In code page 437: on POSIX the bytes the directory holds, on Windows
  // the long name (never the short alias) converted, a character that the
  // code page lacks as '?'.
  std::string name;
  // False when the host's name has a character that code page 437 lacks.
  bool name_in_cp437 = true;
  // A file that may be opened and read. A link counts as what it leads to:
  // a symbolic link to a regular file is one (with that file's size and
  // time, as a board that serves it reads it); one that leads to a
  // directory, or to nothing, is not. Directories, devices, FIFOs and
  // sockets are not.
  bool regular = false;
  // Windows: the hidden or the system attribute. POSIX has nothing of the
  // kind beyond names beginning with a dot, which the name shows.
  bool hidden = false;
  // In bytes; 0 for what is not regular.
  std::uint64_t size = 0;
  // The time of its last modification (st_mtime, LastWriteTime) in local
  // time; all zero where the host cannot tell it so.
  LocalTime modified;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Fails when the file does not exist, is not a regular file, has an
  // unusable name or may not be read.
  virtual std::unique_ptr<InputFile> OpenForReading(const Text& name) = 0;
  // Fails, before anything is written, when the file is read-only, is not a
  // regular file, or cannot be created or replaced. A file that was last
  // opened for reading under the same name and has changed since (written,
  // replaced or removed by another program) is refused too, at this opening
  // or at Commit, and keeps what the other program made of it.
  virtual std::unique_ptr<StoredFile> OpenForStoring(const Text& name) = 0;
  // Refuses what OpenForStoring would refuse before writing anything, but
  // creates, writes and changes nothing: for a file whose content stays.
  virtual void CheckStorable(const Text& name) = 0;
  // The name a diff's header gives the file, which patch(1) and git apply
  // open: where the name leads on the host, in the case of the entries on
  // disk, with / between components; relative to the current directory
  // when the file lies under it, absolute otherwise. Fails where opening
  // the file for reading would fail on its name.
  virtual std::string PatchName(const Text& name) = 0;
  // The entries of a directory, found as OpenForReading finds names, in
  // the order of their names' bytes, without "." and "..". Fails when the
  // directory cannot be read: kPathNotFound for a missing one (or a name
  // that leads to no directory), otherwise the kind of the host's error.
  // An entry that vanishes while the directory is read is left out.
  // With kKinds alone the sizes and times may be left 0 where the host
  // would have to look at each file for them.
  virtual std::vector<DirectoryEntry> ReadDirectory(const Text& directory,
                                                    EntryFacts facts = EntryFacts::kSizesAndTimes) = 0;
  // Opens, as OpenForReading would, the file of a directory's entry, by
  // its name exactly as ReadDirectory gave it (no search by case), and
  // leaves the file that OpenForStoring compares with as it was: a
  // listing's archives may be read between its load and its store. Fails
  // with kBadFileName for a name that no entry can have: empty, "." or
  // "..", one with a slash, and on Windows one with a backslash or another
  // byte that no Windows name holds (the '?' of a character that code page
  // 437 lacked among them).
  virtual std::unique_ptr<InputFile> OpenEntry(const Text& directory, std::string_view entry) = 0;
  // Gives an entry that ReadDirectory read with kKinds alone its size and
  // time, and what it is now, looking at its file by its name exactly as
  // OpenEntry opens it: a board's areas hold thousands of files, and only
  // the few a listing lacks are wanted so. Fails as OpenEntry fails on its
  // name, and with the host's error for a file gone since.
  virtual void ReadEntryFacts(const Text& directory, DirectoryEntry& entry) = 0;
};

// A key that two names share whenever they may lead to the same file, on
// either host; nothing for a name whose words alone cannot tell that (see
// files/dos_name.h). Fails with kBadFileName for an unusable name.
std::optional<std::string> LooseFileKey(std::string_view name);

// The host's own file system.
std::unique_ptr<FileSystem> MakeHostFileSystem();

}  // namespace corvenda
