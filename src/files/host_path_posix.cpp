/*
 * Finds the host path for a DOS name, and turns a found path into the one shown in a diff's
 * header. FindHostPath first tries the whole name as written with a single lstat. Only when that
 * fails does it walk the components from the start directory, reading a directory where the exact
 * spelling is missing. Failures are thrown, so a returned path has at most its last component
 * missing.
 */
#include "files/host_path_posix.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "base/failure.h"
#include "files/dos_name.h"
#include "host/host_error.h"

namespace corvenda {
namespace {

std::string Join(const std::string& directory, const std::string& entry) {
  return directory.ends_with('/') ? directory + entry : directory + "/" + entry;
}

// Without a drive, the start is the root or the current directory. With one, an unset and an empty
// variable are refused alike, and whether the name was rooted makes no difference.
std::string StartDirectory(const DosName& name) {
  if (name.drive == 0) return name.rooted ? "/" : ".";
  const char* directory = std::getenv(DriveVariable(name.drive).c_str());
  if (directory == nullptr || *directory == '\0') Fail(FailureKind::kBadFileName);
  return directory;
}

struct Match {
  enum Kind { kNone, kOne, kSeveral } kind = kNone;
  std::string entry;
  // What the entry is, when it was found as written.
  std::optional<struct stat> status;
};

// The entries of `directory` that equal `component` but for ASCII case.
Match MatchIgnoringCase(const std::string& directory, const std::string& component) {
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
  if (!listing) {
    if (errno == ENOENT || errno == ENOTDIR) Fail(FailureKind::kPathNotFound);
    FailWithHostError(errno);
  }
  Match match;
  // readdir returns null both at the end and on an error, and only errno tells them apart, so it
  // must be zero before the loop.
  errno = 0;
  while (const dirent* entry = readdir(listing.get())) {
    if (!SameIgnoringAsciiCase(entry->d_name, component)) continue;
    // The first match gives kOne and any later one kSeveral; entry then holds just the last one
    // seen, so callers must look at kind first.
    match.kind = match.kind == Match::kNone ? Match::kOne : Match::kSeveral;
    match.entry = entry->d_name;
  }
  if (errno != 0) FailWithHostError(errno);
  return match;
}

// The entry of `directory` that `component` names, exact spelling first.
Match FindEntry(const std::string& directory, const std::string& component) {
  struct stat status;
  // lstat does not follow a link in the last place, so a symbolic link whose target is gone still
  // counts as an existing entry.
  if (lstat(Join(directory, component).c_str(), &status) == 0) return {Match::kOne, component, status};
  if (errno == ENOTDIR) Fail(FailureKind::kPathNotFound);
  if (errno != ENOENT) FailWithHostError(errno);
  return MatchIgnoringCase(directory, component);
}

}  // namespace

std::string PatchNameOf(const HostPath& found) {
  std::string current(4096, '\0');
  // ERANGE means the buffer is too small, so it doubles from 4096 to 8192 and so on; any other
  // error is final.
  while (getcwd(current.data(), current.size()) == nullptr) {
    if (errno != ERANGE) FailWithHostError(errno);
    current.resize(2 * current.size());
  }
  current.resize(current.find('\0'));
  const std::filesystem::path here = std::filesystem::path(current).lexically_normal();
  std::filesystem::path path(found.path);
  if (path.is_relative()) path = here / path;
  path = path.lexically_normal();
  const std::filesystem::path relative = path.lexically_relative(here);
  // With /bbs as current directory, /bbs/area/f gives "area/f", while /other/f would give
  // "../other/f" and is named by its absolute path instead.
  if (!relative.empty() && *relative.begin() != "..") return relative.string();
  return path.string();
}

std::string DriveVariable(char drive) {
  return std::string("CORVENDA_DRIVE_") + drive;
}

HostPath FindHostPath(const Text& name) {
  const DosName dos = ParseDosName(name.Bytes());
  // A name without components, such as "T:", returns this as it stands: the start directory, taken
  // to exist without a look at it.
  HostPath found{StartDirectory(dos), true, std::nullopt};
  // Most names are written as they stand on disk: one look at the whole
  // path finds those, every component of it as written.
  if (!dos.components.empty()) {
    std::string whole = found.path;
    for (const std::string& component : dos.components) whole = Join(whole, component);
    struct stat status;
    // The reason for a failure is not examined here, because the walk below meets it again and
    // knows which component it belongs to.
    if (lstat(whole.c_str(), &status) == 0) return {std::move(whole), true, status};
  }
  for (std::size_t i = 0; i < dos.components.size(); ++i) {
    const bool last = i + 1 == dos.components.size();
    const Match match = FindEntry(found.path, dos.components[i]);
    if (match.kind == Match::kSeveral) {
      Fail(last ? FailureKind::kFileNotFound : FailureKind::kPathNotFound);
    }
    if (match.kind == Match::kNone && !last) Fail(FailureKind::kPathNotFound);
    found.exists = match.kind == Match::kOne;
    // The spelling on disk replaces the one asked for, so the next component is searched for in
    // the real directory.
    found.path = Join(found.path, found.exists ? match.entry : dos.components[i]);
    found.entry = match.status;
  }
  return found;
}

}  // namespace corvenda
