// What the program asks of a file's status on a POSIX host: whether it is a
// regular file, and the stamp that tells one state of a file from another.
//
// Only regular files are opened: a directory, a FIFO or a device is refused
// with kPathFileAccessError, as DOS refuses to open a directory.
//
// A stamp is the file itself (device and inode), its size and the times of
// its last change. A listing whose stamp differs from the one it had when it
// was loaded was changed, replaced or removed by another program in between.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace corvenda {

// The status of the file a path leads to, links followed.
struct stat RegularFileStatus(const std::string& path);

// What a file was when it was opened: its status, and whether the file
// system said that the file is not immutable (false where it does not say).
struct OpenedStatus {
  struct stat status;
  bool mutable_file = false;
};

// The status of an open file, checked again once it is open: the name may
// have been given to something else in between.
OpenedStatus RegularFileStatus(int fd);

// Whether the status alone shows that the effective user may write the
// file: he owns it, its owner may write it and it is not immutable, which
// is all the host asks of an owner. False where only the host can tell
// (another user's file, root's override, a file system that keeps its
// flags to itself).
bool OwnerMayWrite(const OpenedStatus& opened);

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const struct stat& status);

// The stamp of whatever the path leads to now (links followed), or nothing
// when there is nothing there.
std::optional<FileStamp> CurrentStamp(const std::string& path);

}  // namespace corvenda
