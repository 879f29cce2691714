/*
 * Sorts Win32 error codes into the failure kinds of the run. FailWithHostError uses the same
 * mapping as callers that only record a kind, so a code means the same failure whether it ends the
 * run or not.
 */
#include "host/host_error.h"

#include <windows.h>

namespace corvenda {

// `error` is a Win32 error code, as GetLastError gives it.
FailureKind KindOfHostError(int error) {
  // GetLastError gives a DWORD; the cast restores the unsigned value that was passed as an int.
  switch (static_cast<DWORD>(error)) {
    case ERROR_FILE_NOT_FOUND:
      return FailureKind::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_CANT_RESOLVE_FILENAME:
      return FailureKind::kPathNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    // A name that cannot be converted to or from Unicode cannot name a file on the host.
    case ERROR_NO_UNICODE_TRANSLATION:
      return FailureKind::kBadFileName;
    case ERROR_TOO_MANY_OPEN_FILES:
      return FailureKind::kTooManyFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_CURRENT_DIRECTORY:
    // Something already standing where a new file or directory should go counts as an access
    // error, like a plain refusal.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
      return FailureKind::kPathFileAccessError;
    // What DOS calls a write-protected disk, and a conflicting share or lock.
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_SHARING_BUFFER_EXCEEDED:
    case ERROR_DRIVE_LOCKED:
    // A file that a process has mapped into memory is in use, much like a locked one.
    case ERROR_USER_MAPPED_FILE:
      return FailureKind::kPermissionDenied;
    case ERROR_NOT_READY:
      return FailureKind::kDiskNotReady;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return FailureKind::kDiskFull;
    case ERROR_NOT_DOS_DISK:
    case ERROR_UNRECOGNIZED_MEDIA:
    case ERROR_WRONG_DISK:
      return FailureKind::kDiskMediaError;
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
      return FailureKind::kDeviceFault;
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NETNAME_DELETED:
      return FailureKind::kDeviceUnavailable;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return FailureKind::kOutOfStringSpace;
    // A sector that cannot be found or read, and the rest.
    default:
      return FailureKind::kDeviceIoError;
  }
}

// The header declares this [[noreturn]], so it relies on Fail never returning.
void FailWithHostError(int error, const SourceLocation& where) {
  Fail(KindOfHostError(error), where);
}

}  // namespace corvenda
