#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

  // The file's status when it was opened.
  const struct stat& opened() const { return status_; }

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

}  // namespace corvenda
