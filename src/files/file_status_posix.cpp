#include "files/file_status_posix.h"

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
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

struct stat RegularFileStatus(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) FailWithHostError(errno);
  return RequireRegular(status);
}

struct stat RegularFileStatus(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) FailWithHostError(errno);
  return RequireRegular(status);
}

FileStamp StampOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
          static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim),
          Nanoseconds(status.st_ctim)};
}

std::optional<FileStamp> CurrentStamp(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) return StampOf(status);
  if (errno == ENOENT) return std::nullopt;
  FailWithHostError(errno);
}

}  // namespace corvenda
