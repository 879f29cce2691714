#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/source_location.h"
#include "files/file_status_posix.h"
#include "files/host_files_posix.h"
#include "files/temp_name.h"
#include "host/host_error.h"
#include "host/unique_handle_posix.h"

namespace corvenda {
namespace {

constexpr int kTempAttempts = 100;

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

const char* DirectoryName(const Location& at) {
  return at.directory.empty() ? "." : at.directory.c_str();
}

// What the temporary files of a listing are called, up to their suffix.
std::string TempPrefix(const Location& at) {
  return "." + at.entry.substr(0, kMaxNameInTemp) + ".corvenda-";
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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A temporary file is locked (flock) by its writer from its creation until
// it has replaced the listing or gone, and the lock goes with the writer:
// a file of the temporary name whose lock can be had was left by a run that
// was killed. A file system without such locks keeps every temporary file
// from being taken for a leftover, its writer's too.
void Lock(int fd) {
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// Removes a file of the temporary name beside the listing if it is a
// regular file (never a link) and no writer holds its lock, taking the
// lock first and making sure that the name still leads to that file.
void RemoveIfLeftOver(int directory, const char* name) {
  struct stat named;
  if (fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) {
    return;
  }
  UniqueFd fd(openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return;
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;  // its writer lives
  struct stat held;
  if (fstat(fd.get(), &held) != 0 || fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(held, named)) {
    return;
  }
  unlinkat(directory, name, 0);
}

// The temporary files of earlier stores of this listing that their runs
// left behind, killed while storing. A directory that cannot be read keeps
// them, and nothing else of the directory is touched.
void RemoveLeftovers(const Location& at) {
  struct CloseDirectory {
    void operator()(DIR* directory) const { closedir(directory); }
  };
  const std::string prefix = TempPrefix(at);
  std::unique_ptr<DIR, CloseDirectory> directory(opendir(DirectoryName(at)));
  if (!directory) return;
  while (const dirent* entry = readdir(directory.get())) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix) && IsTempSuffix(name.substr(prefix.size()))) {
      RemoveIfLeftOver(dirfd(directory.get()), entry->d_name);
    }
  }
}

// The new content, in a file of its own beside the listing, locked.
// Where the file system allows, the file has no name until Commit, so that
// the end of the program at any moment before then leaves nothing behind.
struct TempFile {
  std::string name;  // empty while the file has none
  UniqueFd fd;
  int error = 0;  // why there is no file
};

// A named file, created exclusively and readable by nobody else until it
// has the listing's attributes.
TempFile CreateNamedTemp(const Location& at) {
  TempFile temp;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp.name = at.directory + TempPrefix(at) + "XXXXXX";
    temp.fd = UniqueFd(mkstemp(temp.name.data()));
    if (!temp.fd.valid()) {
      temp.error = errno;
      return temp;
    }
    Lock(temp.fd.get());
    // Another run may have taken the file for a leftover in the moment
    // before it was locked; it is gone then, and the next name is tried.
    struct stat held, named;
    if (fstat(temp.fd.get(), &held) == 0 && lstat(temp.name.c_str(), &named) == 0 &&
        SameFile(held, named)) {
      return temp;
    }
  }
  temp.fd.Close();
  temp.error = EEXIST;
  return temp;
}

std::string ProcPathOf(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

#ifdef O_TMPFILE
// The test seam for the named temporary files of file systems that have no
// unnamed ones: CORVENDA_TEST_NO_TMPFILE set to anything makes every store
// take those.
bool UnnamedFilesRefusedForTests() {
  const char* refused = std::getenv("CORVENDA_TEST_NO_TMPFILE");
  return refused != nullptr && *refused != '\0';
}
#endif

// Whether Commit can name an unnamed file through /proc: asked of the first
// such file of the run, and known from then on.
bool NamesUnnamedFiles(int fd, StoreSession& session) {
  if (!session.names_unnamed_files) {
    session.names_unnamed_files =
        faccessat(AT_FDCWD, ProcPathOf(fd).c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
  }
  return *session.names_unnamed_files;
}

// An unnamed file (O_TMPFILE) in the listing's directory, which Commit
// names through /proc; a named one where the file system or the host
// cannot do that.
TempFile CreateTemp(const Location& at, StoreSession& session) {
#ifdef O_TMPFILE
  if (!UnnamedFilesRefusedForTests()) {
    TempFile temp;
    temp.fd = UniqueFd(open(DirectoryName(at), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (temp.fd.valid()) {
      if (NamesUnnamedFiles(temp.fd.get(), session)) {
        Lock(temp.fd.get());
        return temp;
      }
      temp.fd.Close();
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      // The file system has unnamed files but refuses this one: full, for
      // one, or a directory that takes no new files.
      temp.error = errno;
      return temp;
    }
  }
#else
  (void)session;
#endif
  return CreateNamedTemp(at);
}

// The new content beside the listing; it takes the listing's place only on
// Commit, so until then the old content stays whole.
class ReplacingStore final : public StoredFile {
 public:
  // `before` is what the listing's name led to when storing began.
  ReplacingStore(std::string listing, std::optional<FileStamp> before, TempFile temp)
      : listing_(std::move(listing)),
        before_(before),
        temp_(std::move(temp.name)),
        fd_(std::move(temp.fd)),
        hold_(fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0)) {
    if (!hold_.valid()) {
      const int error = errno;
      if (!temp_.empty()) unlink(temp_.c_str());
      FailWithHostError(error);
    }
  }
  ~ReplacingStore() override { Discard(); }

  void Write(std::string_view bytes) override {
    CheckOpen();
    std::uint64_t written = 0;
    if (int error = WriteAll(fd_.get(), bytes, written)) Abandon(error);
  }

  void Commit() override {
    CheckOpen();
    if (fsync(fd_.get()) != 0) Abandon(errno);
    // The lock stays with `hold_`, the same open file, until the rename.
    if (fd_.Close() != 0) Abandon(errno);
    // Another program's change since storing began is not overwritten.
    if (CurrentStamp(listing_) != before_) {
      Discard();
      Fail(FailureKind::kPermissionDenied);
    }
    if (temp_.empty()) GiveName();
    if (rename(temp_.c_str(), listing_.c_str()) != 0) Abandon(errno);
    temp_.clear();
    hold_.Close();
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
    if (!hold_.valid() || !fd_.valid()) Fail(FailureKind::kIllegalFunctionCall);
  }

  // Links the unnamed file into the directory under a temporary name, the
  // moment before the rename.
  void GiveName() {
    const Location at = Split(listing_);
    const std::string file = ProcPathOf(hold_.get());
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
      std::string name = at.directory + TempPrefix(at) + TempSuffix();
      if (linkat(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temp_ = std::move(name);
        return;
      }
      if (errno != EEXIST) Abandon(errno);
    }
    Abandon(EEXIST);
  }

  // Unlinks the named file while its lock still holds, so that no other
  // run takes a file of the same name for it.
  void Discard() {
    if (!hold_.valid()) return;
    fd_.Close();
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    hold_.Close();
  }

  [[noreturn]] void Abandon(int error, const SourceLocation& where = SourceLocation::current()) {
    Discard();
    FailWithHostError(error, where);
  }

  std::string listing_;
  std::optional<FileStamp> before_;
  std::string temp_;  // empty while unnamed, and once committed or discarded
  UniqueFd fd_;       // for writing; closed at Commit
  UniqueFd hold_;     // the same open file and its lock; closed when done
};

// The leftovers beside a listing are swept once a run: a run leaves none
// of its own, and one killed meanwhile leaves its file to the next run.
std::unique_ptr<ReplacingStore> StoreBeside(const std::string& listing,
                                            std::optional<FileStamp> before, StoreSession& session) {
  const Location at = Split(listing);
  if (session.swept.insert(std::hash<std::string>{}(listing)).second) RemoveLeftovers(at);
  TempFile temp = CreateTemp(at, session);
  if (!temp.fd.valid()) FailWithHostError(temp.error);
  return std::make_unique<ReplacingStore>(listing, before, std::move(temp));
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

// Only a link in the last place needs resolving: the rename replaces what
// the name is, and links to directories on the way lead there all the same.
std::string ListingPath(const HostPath& target) {
  if (target.entry && !S_ISLNK(target.entry->st_mode)) return target.path;
  struct stat entry;
  if (lstat(target.path.c_str(), &entry) == 0 && !S_ISLNK(entry.st_mode)) return target.path;
  return ResolveLinks(target.path);
}

// A loaded listing is taken as it was loaded; a change since then is
// found where it matters, just before the rename.
ExistingListing CheckExisting(const HostPath& target, const OpenedStatus* loaded) {
  ExistingListing listing{ListingPath(target), {}};
  listing.status = loaded ? loaded->status : RegularFileStatus(listing.path);
  if ((listing.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    Fail(FailureKind::kPathFileAccessError);
  }
  // What the host would answer its owner is known from the loaded status:
  // one question by path fewer for each listing of a run.
  if (loaded && OwnerMayWrite(*loaded)) return listing;
  if (faccessat(AT_FDCWD, listing.path.c_str(), W_OK, AT_EACCESS) != 0) {
    // Removed since it was loaded: the other program's work stands.
    if (loaded && errno == ENOENT) Fail(FailureKind::kPermissionDenied);
    FailWithHostError(errno);
  }
  return listing;
}

}  // namespace

void CheckHostStore(const HostPath& target, const OpenedStatus* loaded) {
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

std::unique_ptr<StoredFile> OpenHostStore(const HostPath& target, const OpenedStatus* loaded,
                                          StoreSession& session) {
  if (!target.exists) {
    if (loaded) Fail(FailureKind::kPermissionDenied);  // removed since it was loaded
    auto store = StoreBeside(target.path, std::nullopt, session);
    store->SetMode(0666 & ~CurrentUmask());  // the normal attributes of a created file
    return store;
  }
  const ExistingListing existing = CheckExisting(target, loaded);
  const std::string& listing = existing.path;
  const struct stat& status = existing.status;
  auto store = StoreBeside(listing, StampOf(status), session);
  store->TakeAttributesOf(status);
  return store;
}

}  // namespace corvenda
