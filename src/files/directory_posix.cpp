/*
 * Reads a directory into entries, and afterwards opens a single entry or looks at it again by its
 * exact name. A listing asked for kinds alone takes them from the type the directory records where
 * it can, and otherwise looks at the entry with fstatat, following links. The later calls build
 * the path anew from the directory's text, so they see the file as it is then, not as it was
 * listed.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "files/host_files_posix.h"
#include "files/host_path_posix.h"
#include "host/host_error.h"

namespace corvenda {
namespace {

LocalTime LocalTimeOf(time_t time) {
  struct tm broken {};
  if (localtime_r(&time, &broken) == nullptr) return {};
  // tm_year counts from 1900 and tm_mon from 0: July 2008 arrives as 108 and 6.
  return {broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday,
          broken.tm_hour,        broken.tm_min,     broken.tm_sec};
}

// The view is given its length of 2 because the NUL in the literal would otherwise end it. A
// backslash passes, being an ordinary byte in a POSIX name.
bool IsEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The kind the directory tells, when it tells one that needs no look.
std::optional<bool> RegularByType(const dirent& found) {
#ifdef _DIRENT_HAVE_D_TYPE
  switch (found.d_type) {
    case DT_REG: return true;
    case DT_DIR:
    case DT_FIFO:
    case DT_CHR:
    case DT_BLK:
    case DT_SOCK: return false;
    // A link (DT_LNK) has to be followed, and DT_UNKNOWN tells nothing.
    default: return std::nullopt;
  }
#else
  (void)found;
  return std::nullopt;
#endif
}

}  // namespace

std::vector<DirectoryEntry> ReadHostDirectory(const HostPath& directory, EntryFacts facts) {
  if (!directory.exists) Fail(FailureKind::kPathNotFound);
  // opendir opens without waiting (O_NONBLOCK) and only a directory.
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.path.c_str()), closedir);
  if (!listing) {
    if (errno == ENOENT || errno == ENOTDIR) Fail(FailureKind::kPathNotFound);
    FailWithHostError(errno);
  }
  // Belongs to the listing, whose closedir closes it too.
  const int fd = dirfd(listing.get());
  std::vector<DirectoryEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* found = readdir(listing.get());
    if (found == nullptr) {
      if (errno != 0) FailWithHostError(errno);
      break;
    }
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    if (facts == EntryFacts::kKinds) {
      if (const std::optional<bool> regular = RegularByType(*found)) {
        DirectoryEntry entry;
        entry.name = name;
        entry.regular = *regular;
        entries.push_back(std::move(entry));
        continue;
      }
    }
    struct stat status;
    // Stays false for a link that dangles or loops; the second look then takes the link itself, so
    // the time is the link's own.
    bool regular = false;
    if (fstatat(fd, found->d_name, &status, 0) == 0) {
      regular = S_ISREG(status.st_mode);
    } else if (errno != ENOENT && errno != ELOOP) {
      FailWithHostError(errno);
    } else if (fstatat(fd, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      // Gone since the directory named it.
      if (errno == ENOENT) continue;
      FailWithHostError(errno);
    }
    DirectoryEntry entry;
    entry.name = name;
    entry.regular = regular;
    entry.size = regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    entry.modified = LocalTimeOf(status.st_mtime);
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace {

// Where the entry of that name lies, without a search by case.
std::string EntryPath(const Text& directory, std::string_view entry) {
  if (!IsEntryName(entry)) Fail(FailureKind::kBadFileName);
  const HostPath found = FindHostPath(directory);
  if (!found.exists) Fail(FailureKind::kPathNotFound);
  std::string path = found.path;
  // The root already ends in a slash.
  if (!path.ends_with('/')) path += '/';
  path += entry;
  return path;
}

}  // namespace

std::unique_ptr<InputFile> OpenHostEntry(const Text& directory, std::string_view entry) {
  // Not looked at yet: the opening looks at where it leads.
  return OpenHostInput(HostPath{EntryPath(directory, entry), true, std::nullopt});
}

void ReadHostEntryFacts(const Text& directory, DirectoryEntry& entry) {
  struct stat status;
  // stat follows links, so a dangling link that was listed fails here, leaving the entry
  // unchanged.
  if (stat(EntryPath(directory, entry.name).c_str(), &status) != 0) FailWithHostError(errno);
  entry.regular = S_ISREG(status.st_mode);
  entry.size = entry.regular ? static_cast<std::uint64_t>(status.st_size) : 0;
  entry.modified = LocalTimeOf(status.st_mtime);
}

}  // namespace corvenda
