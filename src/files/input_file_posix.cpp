#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

#include "base/failure.h"
#include "files/file_status_posix.h"
#include "files/host_files_posix.h"
#include "host/host_error.h"
#include "host/unique_handle_posix.h"

namespace corvenda {
namespace {

// A file is read up to the size it had when it was opened, with no read
// to meet its end: what another program adds meanwhile belongs to a later
// state of the file, which storing over it refuses. A file that tells no
// size (0) is read to its end. ReadAt keeps to the same end.
class HostInputFile final : public InputFile {
 public:
  HostInputFile(UniqueFd fd, const OpenedStatus& opened)
      : fd_(std::move(fd)),
        opened_(opened),
        left_(static_cast<std::uint64_t>(opened.status.st_size)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    if (opened_.status.st_size > 0) {
      if (left_ == 0) return 0;
      if (size > left_) size = static_cast<std::size_t>(left_);
    }
    for (;;) {
      ssize_t count = read(fd_.get(), buffer, size);
      if (count >= 0) {
        left_ -= std::min(left_, static_cast<std::uint64_t>(count));
        // A file cut short meanwhile ends where it ends now.
        if (count == 0) left_ = 0;
        return static_cast<std::size_t>(count);
      }
      if (errno != EINTR) FailWithHostError(errno);
    }
  }

  void Rewind() override {
    if (lseek(fd_.get(), 0, SEEK_SET) < 0) FailWithHostError(errno);
    left_ = static_cast<std::uint64_t>(opened_.status.st_size);
  }

  std::uint64_t Size() override { return static_cast<std::uint64_t>(opened_.status.st_size); }

  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    const std::uint64_t end = static_cast<std::uint64_t>(opened_.status.st_size);
    if (end > 0) {
      if (offset >= end) return 0;
      size = static_cast<std::size_t>(std::min<std::uint64_t>(size, end - offset));
    }
    std::size_t done = 0;
    while (done < size) {
      const std::uint64_t at = offset + done;
      if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
      // pread takes at most SSIZE_MAX at a time; larger asks go on in turns.
      const std::size_t ask =
          std::min<std::size_t>(size - done, std::numeric_limits<ssize_t>::max());
      const ssize_t count = pread(fd_.get(), buffer + done, ask, static_cast<off_t>(at));
      if (count < 0) {
        if (errno == EINTR) continue;
        FailWithHostError(errno);
      }
      if (count == 0) break;
      done += static_cast<std::size_t>(count);
    }
    return done;
  }

  // The file's status when it was opened.
  const OpenedStatus& opened() const { return opened_; }

 private:
  UniqueFd fd_;
  OpenedStatus opened_;
  std::uint64_t left_;
};

std::unique_ptr<HostInputFile> OpenRegular(const HostPath& source) {
  if (!source.exists) Fail(FailureKind::kFileNotFound);
  // Refused without being opened when it is no regular file; a link is
  // looked at where it leads.
  if (!source.entry || S_ISLNK(source.entry->st_mode)) {
    RegularFileStatus(source.path);
  } else if (!S_ISREG(source.entry->st_mode)) {
    Fail(FailureKind::kPathFileAccessError);
  }
  // Non-blocking, should the name have become a FIFO after all.
  UniqueFd fd(open(source.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) FailWithHostError(errno);
  const OpenedStatus opened = RegularFileStatus(fd.get());
  return std::make_unique<HostInputFile>(std::move(fd), opened);
}

}  // namespace

std::unique_ptr<InputFile> OpenHostInput(const HostPath& source, OpenedStatus* loaded) {
  std::unique_ptr<HostInputFile> file = OpenRegular(source);
  if (loaded) *loaded = file->opened();
  return file;
}

}  // namespace corvenda
