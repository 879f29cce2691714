/*
 * Both lookups, by path and by descriptor, pass through RequireRegular, so a caller gets a status
 * back only for a regular file.
 */
#include "files/regular_file.h"

#include <cerrno>

#include "base/failure.h"
#include "host/host_error.h"

namespace corvenda {
namespace {

struct stat RequireRegular(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) Fail(FailureKind::kPathFileAccessError);
  return status;
}

}  // namespace

struct stat RegularFileStatus(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) FailWithHostError(errno);
  return RequireRegular(status);
}

struct stat RegularFileStatus(int fd) {
  struct stat status;
  // Asks the open file itself, wherever its name leads now.
  if (fstat(fd, &status) != 0) FailWithHostError(errno);
  return RequireRegular(status);
}

}  // namespace corvenda
