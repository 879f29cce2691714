/*
 * Asks Windows for a file's information by handle, refuses what is not a regular file on a disk,
 * and makes the stamp from it. Errors take two ways: RegularFileInformation fails the run, while
 * CurrentStamp hands the error code back to its caller.
 */
#include "files/file_status_win32.h"

#include "base/failure.h"
#include "files/host_files_win32.h"
#include "host/unique_handle_win32.h"

namespace corvenda {
namespace {

std::uint64_t Join(DWORD high, DWORD low) {
  // Widened before the shift, since a DWORD has only 32 bits: high 1 and low 5 give 4294967301.
  return (std::uint64_t{high} << 32) | low;
}

}  // namespace

BY_HANDLE_FILE_INFORMATION RegularFileInformation(HANDLE file) {
  // Asked first, so that a pipe or console is refused with this kind and not with whatever error
  // the next call would give.
  if (GetFileType(file) != FILE_TYPE_DISK) Fail(FailureKind::kPathFileAccessError);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) FailWithLastError();
  if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    Fail(FailureKind::kPathFileAccessError);
  }
  return information;
}

FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {
      information.dwVolumeSerialNumber, Join(information.nFileIndexHigh, information.nFileIndexLow),
      Join(information.nFileSizeHigh, information.nFileSizeLow),
      Join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime)};
}

DWORD CurrentStamp(const std::wstring& path, std::optional<FileStamp>& stamp) {
  stamp.reset();
  // Attributes only: no other program's sharing can stand in the way.
  UniqueHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kDenyNone, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    // A missing directory on the way is a different error and is returned, not taken for a missing
    // file.
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.get(), &information)) return GetLastError();
  stamp = StampOf(information);
  return 0;
}

}  // namespace corvenda
