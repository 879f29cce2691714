#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/source_location.h"
#include "files/file_status_posix.h"
#include "files/host_files_posix.h"
#include "host/host_error.h"
#include "host/unique_handle_posix.h"

namespace corvenda {
namespace {

// Keeps a temporary name within the host's limit for one entry.
constexpr std::size_t kMaxNameInTemp = 128;

// The path up to and including its last slash ("" for none), and the rest.
struct Location {
  std::string directory;
  std::string entry;
};

Location Split(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The error number of the first failing write, or 0; `written` counts every
// byte that reached the file, a failing write's partial share included.
int WriteAll(int fd, std::string_view bytes, std::uint64_t& written) {
  while (!bytes.empty()) {
    ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::uint64_t>(count);
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

void SyncDirectory(const std::string& directory) {
  UniqueFd fd(
      open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A directory that may not be read cannot be synced; the rename stands.
  if (!fd.valid()) return;
  // Some file systems cannot sync a directory at all (EINVAL).
  if (fsync(fd.get()) != 0 && errno != EINVAL) FailWithHostError(errno);
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The new content beside the listing; it takes the listing's place only on
// Commit, so until then the old content stays whole.
class ReplacingStore final : public StoredFile {
 public:
  // `before` is what the listing's name led to when storing began.
  ReplacingStore(std::string listing, std::optional<FileStamp> before, std::string temp,
                 UniqueFd fd)
      : listing_(std::move(listing)), before_(before), temp_(std::move(temp)), fd_(std::move(fd)) {}
  ~ReplacingStore() override { Discard(); }

  void Write(std::string_view bytes) override {
    CheckOpen();
    std::uint64_t written = 0;
    if (int error = WriteAll(fd_.get(), bytes, written)) Abandon(error);
  }

  void Commit() override {
    CheckOpen();
    if (fsync(fd_.get()) != 0) Abandon(errno);
    if (fd_.Close() != 0) Abandon(errno);
    // Another program's change since storing began is not overwritten.
    if (CurrentStamp(listing_) != before_) {
      Discard();
      Fail(FailureKind::kPermissionDenied);
    }
    if (rename(temp_.c_str(), listing_.c_str()) != 0) Abandon(errno);
    temp_.clear();
    SyncDirectory(Split(listing_).directory);
  }

  // Gives the new file the listing's owner, group and permission bits.
  void TakeAttributesOf(const struct stat& listing) {
    // Only root may give a file away; anyone else stores a listing of his
    // own, in the listing's group where he belongs to it.
    if (fchown(fd_.get(), listing.st_uid, listing.st_gid) != 0) {
      if (errno != EPERM) Abandon(errno);
      if (fchown(fd_.get(), static_cast<uid_t>(-1), listing.st_gid) != 0 && errno != EPERM) {
        Abandon(errno);
      }
    }
    // After the owner, whose change may clear the set-id bits.
    SetMode(listing.st_mode & 07777);
  }

  void SetMode(mode_t mode) {
    if (fchmod(fd_.get(), mode) != 0) Abandon(errno);
  }

 private:
  void CheckOpen() const {
    if (temp_.empty()) Fail(FailureKind::kIllegalFunctionCall);
  }

  void Discard() {
    if (temp_.empty()) return;
    fd_.Close();
    unlink(temp_.c_str());
    temp_.clear();
  }

  [[noreturn]] void Abandon(int error, const SourceLocation& where = SourceLocation::current()) {
    Discard();
    FailWithHostError(error, where);
  }

  std::string listing_;
  std::optional<FileStamp> before_;
  std::string temp_;  // empty once committed or discarded
  UniqueFd fd_;
};

struct TempFile {
  std::string name;
  UniqueFd fd;
  int error = 0;
};

// Created exclusively and readable by nobody else until it has the
// listing's attributes.
TempFile CreateTemp(const std::string& listing) {
  Location at = Split(listing);
  TempFile temp;
  temp.name = at.directory + "." + at.entry.substr(0, kMaxNameInTemp) + ".corvenda-XXXXXX";
  temp.fd = UniqueFd(mkstemp(temp.name.data()));
  if (!temp.fd.valid()) temp.error = errno;
  return temp;
}

std::unique_ptr<StoredFile> StoreNewFile(const std::string& path) {
  TempFile temp = CreateTemp(path);
  if (!temp.fd.valid()) FailWithHostError(temp.error);
  auto store = std::make_unique<ReplacingStore>(path, std::nullopt, std::move(temp.name),
                                                std::move(temp.fd));
  store->SetMode(0666 & ~CurrentUmask());  // the normal attributes of a created file
  return store;
}

std::string ResolveLinks(const std::string& path) {
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), free);
  if (!resolved) FailWithHostError(errno);
  return resolved.get();
}

// An existing listing as storing finds it, once it is known that it may be
// replaced.
struct ExistingListing {
  std::string path;  // links resolved
  struct stat status;
};

ExistingListing CheckExisting(const HostPath& target, const std::optional<FileStamp>& loaded) {
  ExistingListing listing{ResolveLinks(target.path), {}};
  listing.status = RegularFileStatus(listing.path);
  if (loaded && StampOf(listing.status) != *loaded) Fail(FailureKind::kPermissionDenied);
  if ((listing.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    Fail(FailureKind::kPathFileAccessError);
  }
  if (faccessat(AT_FDCWD, listing.path.c_str(), W_OK, AT_EACCESS) != 0) {
    FailWithHostError(errno);
  }
  return listing;
}

}  // namespace

void CheckHostStore(const HostPath& target, const std::optional<FileStamp>& loaded) {
  if (!target.exists) {
    if (loaded) Fail(FailureKind::kPermissionDenied);
    return;
  }
  const ExistingListing listing = CheckExisting(target, loaded);
  // Storing creates its new file beside the listing: a directory that would
  // refuse it refuses the listing.
  const std::string directory = Split(listing.path).directory;
  if (faccessat(AT_FDCWD, directory.empty() ? "." : directory.c_str(), W_OK | X_OK,
                AT_EACCESS) != 0) {
    FailWithHostError(errno);
  }
}

std::unique_ptr<StoredFile> OpenHostStore(const HostPath& target,
                                          const std::optional<FileStamp>& loaded) {
  if (!target.exists) {
    if (loaded) Fail(FailureKind::kPermissionDenied);  // removed since it was loaded
    return StoreNewFile(target.path);
  }
  const ExistingListing existing = CheckExisting(target, loaded);
  const std::string& listing = existing.path;
  const struct stat& status = existing.status;
  TempFile temp = CreateTemp(listing);
  if (!temp.fd.valid()) FailWithHostError(temp.error);
  auto store = std::make_unique<ReplacingStore>(listing, StampOf(status), std::move(temp.name),
                                                std::move(temp.fd));
  store->TakeAttributesOf(status);
  return store;
}

}  // namespace corvenda
