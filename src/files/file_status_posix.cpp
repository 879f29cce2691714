/*
 * Reads a file's status by path or by descriptor, refuses what is not a regular file, and boils
 * the status down to a stamp. The descriptor's way goes through statx where it can, and its answer
 * is turned into the same struct stat that the path's way gives, so both feed StampOf alike.
 */
#include "files/file_status_posix.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.h"
#include "host/host_error.h"

namespace corvenda {
namespace {

struct stat RequireRegular(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) Fail(FailureKind::kPathFileAccessError);
  return status;
}

std::int64_t Nanoseconds(const timespec& time) {
  // Widened before the multiplication, which would overflow a 32-bit time_t after 2 seconds. For
  // example 2 s and 5 ns give 2,000,000,005.
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

timespec TimeOf(const struct statx_timestamp& time) {
  timespec converted{};
  converted.tv_sec = static_cast<time_t>(time.tv_sec);
  converted.tv_nsec = static_cast<long>(time.tv_nsec);
  return converted;
}

struct stat StatusOf(const struct statx& got) {
  struct stat status {};
  // statx gives the device number in two halves; joined, they equal the st_dev that stat gives, so
  // stamps from either call can be compared.
  status.st_dev = makedev(got.stx_dev_major, got.stx_dev_minor);
  status.st_ino = static_cast<ino_t>(got.stx_ino);
  status.st_nlink = static_cast<nlink_t>(got.stx_nlink);
  status.st_mode = static_cast<mode_t>(got.stx_mode);
  status.st_uid = static_cast<uid_t>(got.stx_uid);
  status.st_gid = static_cast<gid_t>(got.stx_gid);
  status.st_rdev = makedev(got.stx_rdev_major, got.stx_rdev_minor);
  status.st_size = static_cast<off_t>(got.stx_size);
  status.st_blksize = static_cast<blksize_t>(got.stx_blksize);
  status.st_blocks = static_cast<blkcnt_t>(got.stx_blocks);
  status.st_atim = TimeOf(got.stx_atime);
  status.st_mtim = TimeOf(got.stx_mtime);
  status.st_ctim = TimeOf(got.stx_ctime);
  return status;
}

// statx tells the immutable flag with the status, in the same call; where the
// host lacks it (an old kernel, a filter that refuses it) fstat tells the
// status alone.
OpenedStatus OpenedStatusOf(int fd) {
  struct statx got {};
  // A zero result alone is not enough: the mask says which fields were really filled in, and one
  // left out would end up in the stamp as if it were true.
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &got) == 0 &&
      (got.stx_mask & STATX_BASIC_STATS) == STATX_BASIC_STATS) {
    // A clear flag means something only when the file system says it reports that flag, hence the
    // test of the mask first.
    return {StatusOf(got), (got.stx_attributes_mask & STATX_ATTR_IMMUTABLE) != 0 &&
                               (got.stx_attributes & STATX_ATTR_IMMUTABLE) == 0};
  }
  // mutable_file stays false on this way, so OwnerMayWrite will answer false and leave the
  // question to the host.
  OpenedStatus opened{};
  if (fstat(fd, &opened.status) != 0) FailWithHostError(errno);
  return opened;
}

}  // namespace

struct stat RegularFileStatus(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) FailWithHostError(errno);
  return RequireRegular(status);
}

OpenedStatus RegularFileStatus(int fd) {
  OpenedStatus opened = OpenedStatusOf(fd);
  RequireRegular(opened.status);
  return opened;
}

bool OwnerMayWrite(const OpenedStatus& opened) {
  // Asked once and kept for the life of the process; a later change of the effective user would
  // not be noticed.
  static const uid_t user = geteuid();
  return opened.mutable_file && opened.status.st_uid == user && (opened.status.st_mode & S_IWUSR);
}

FileStamp StampOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim),
          Nanoseconds(status.st_ctim)};
}

std::optional<FileStamp> CurrentStamp(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) return StampOf(status);
  // Only a missing entry counts as nothing there; other errors, such as a directory that may not
  // be searched, are failures.
  if (errno == ENOENT) return std::nullopt;
  FailWithHostError(errno);
}

}  // namespace corvenda
