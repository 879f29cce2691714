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
  HostInputFile(UniqueFd fd, const struct stat& status) : fd_(std::move(fd)), status_(status) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t count = read(fd_.get(), buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) FailWithHostError(errno);
    }
  }

  // The file's status when it was opened, and now.
  const struct stat& opened() const { return status_; }
  struct stat Now() const { return RegularFileStatus(fd_.get()); }

 private:
  UniqueFd fd_;
  struct stat status_;
};

std::unique_ptr<HostInputFile> OpenRegular(const HostPath& source) {
  if (!source.exists) Fail(FailureKind::kFileNotFound);
  RegularFileStatus(source.path);
  // Non-blocking, should the name have become a FIFO after all.
  UniqueFd fd(open(source.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) FailWithHostError(errno);
  const struct stat status = RegularFileStatus(fd.get());
  return std::make_unique<HostInputFile>(std::move(fd), status);
}

}  // namespace

std::unique_ptr<InputFile> OpenHostInput(const HostPath& source, FileStamp* loaded) {
  std::unique_ptr<HostInputFile> file = OpenRegular(source);
  if (loaded) *loaded = StampOf(file->opened());
  return file;
}

std::unique_ptr<HostSnapshot> ReadHostSnapshot(const Text& name, std::size_t limit, std::string& bytes) {
  try {
    const std::unique_ptr<HostInputFile> file = OpenRegular(FindHostPath(name));
    const FileStamp before = StampOf(file->opened());
    if (static_cast<std::uint64_t>(before.size) > limit) return nullptr;
    // One byte more than the size, so that a file that holds more than its
    // size says is not taken for the part of it that the size covers.
    const auto size = static_cast<std::size_t>(before.size);
    bytes.resize(size + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const std::size_t count = file->Read(bytes.data() + got, bytes.size() - got);
      if (count == 0) break;
      got += count;
    }
    if (got != size || StampOf(file->Now()) != before) return nullptr;
    bytes.resize(size);
    return std::make_unique<HostSnapshot>(name, before);
  } catch (...) {
    // Whatever keeps the file from being read ahead, its own turn meets.
    return nullptr;
  }
}

}  // namespace corvenda
