#include "host/host_error.h"

#include <cerrno>

namespace corvenda {

FailureKind KindOfHostError(int error) {
  switch (error) {
    case ENOENT:
      return FailureKind::kFileNotFound;
    // A name that goes through something other than a directory, or through
    // a loop of links, has no directory to lead to.
    case ENOTDIR:
    case ELOOP:
      return FailureKind::kPathNotFound;
    case ENAMETOOLONG:
      return FailureKind::kBadFileName;
    case EACCES:
    case EPERM:
    case EISDIR:
      return FailureKind::kPathFileAccessError;
    // What DOS calls a write-protected disk, and a conflicting share or lock.
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      return FailureKind::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FailureKind::kDiskFull;
    case EMFILE:
    case ENFILE:
      return FailureKind::kTooManyFiles;
    case ENOMEM:
      return FailureKind::kOutOfStringSpace;
    case ENXIO:
    case ENODEV:
      return FailureKind::kDeviceUnavailable;
    default:
      return FailureKind::kDeviceIoError;
  }
}

void FailWithHostError(int error, const SourceLocation& where) {
  Fail(KindOfHostError(error), where);
}

}  // namespace corvenda
