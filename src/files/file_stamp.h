// What tells one state of a file from another: the file itself (device and
// inode), its size and the times of its last change. A listing whose stamp
// differs from the one it had when it was loaded was changed, replaced or
// removed by another program in between.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace corvenda {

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
