// What the program asks of a file's status on Windows: only regular files
// on a disk are opened; a directory, a device or a pipe is refused with
// kPathFileAccessError, as DOS refuses to open a directory.
//
// A stamp is the file itself (its volume's serial number and its index on
// that volume), its size and the time of its last write. A listing whose
// stamp differs from the one it had when it was loaded was changed,
// replaced or removed by another program in between.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace corvenda {

// The file's information, once it is known to be a regular file on a disk.
BY_HANDLE_FILE_INFORMATION RegularFileInformation(HANDLE file);

struct FileStamp {
  std::uint32_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  std::uint64_t written = 0;  // in 100 ns since 1601, as FILETIME
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& information);

// Looks at whatever the path leads to now (links followed): gives 0 and
// sets `stamp`, to nothing when no file is there, or gives the error that
// kept it from being looked at (a file being deleted, for one).
DWORD CurrentStamp(const std::wstring& path, std::optional<FileStamp>& stamp);

}  // namespace corvenda
