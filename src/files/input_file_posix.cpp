#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "base/failure.h"
#include "files/file_status_posix.h"
#include "files/host_files_posix.h"
#include "host/host_error.h"
#include "host/unique_handle_posix.h"

namespace corvenda {
namespace {

class HostInputFile final : public InputFile {
 public:
  explicit HostInputFile(UniqueFd fd) : fd_(std::move(fd)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t count = read(fd_.get(), buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) FailWithHostError(errno);
    }
  }

 private:
  UniqueFd fd_;
};

}  // namespace

std::unique_ptr<InputFile> OpenHostInput(const HostPath& source, FileStamp* loaded) {
  if (!source.exists) Fail(FailureKind::kFileNotFound);
  RegularFileStatus(source.path);
  // Non-blocking, should the name have become a FIFO after all.
  UniqueFd fd(open(source.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) FailWithHostError(errno);
  const struct stat status = RegularFileStatus(fd.get());
  if (loaded) *loaded = StampOf(status);
  return std::make_unique<HostInputFile>(std::move(fd));
}

std::unique_ptr<HostSnapshot> ReadHostSnapshot(const Text& name, std::size_t limit, std::string& bytes) {
  try {
    const HostPath source = FindHostPath(name);
    struct stat before;
    if (!source.exists || stat(source.path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) {
      return nullptr;
    }
    UniqueFd fd(open(source.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() || fstat(fd.get(), &before) != 0 || !S_ISREG(before.st_mode) ||
        static_cast<std::uint64_t>(before.st_size) > limit) {
      return nullptr;
    }
    // One byte more than the size, so that a file that holds more than its
    // size says is not taken for the part of it that the size covers.
    const auto size = static_cast<std::size_t>(before.st_size);
    bytes.resize(size + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t count = read(fd.get(), bytes.data() + got, bytes.size() - got);
      if (count == 0) break;
      if (count < 0) {
        if (errno == EINTR) continue;
        return nullptr;
      }
      got += static_cast<std::size_t>(count);
    }
    struct stat after;
    if (got != size || fstat(fd.get(), &after) != 0 || StampOf(after) != StampOf(before)) {
      return nullptr;
    }
    bytes.resize(size);
    return std::make_unique<HostSnapshot>(name, StampOf(after));
  } catch (...) {
    // Whatever keeps the file from being read ahead, its own turn meets.
    return nullptr;
  }
}

}  // namespace corvenda
