// Where a DOS file name leads on a POSIX host.
//
// A name that starts with a separator starts at the host's root; any other
// name starts at the current directory. A drive letter X: stands for the
// directory named by the environment variable CORVENDA_DRIVE_X (the letter
// in upper case), and both "X:\A" and "X:A" start there: the host keeps no
// current directory per drive. Each component is taken as written when that
// entry exists, otherwise as the one entry of its directory that matches it
// ignoring ASCII case, as DOS would find it.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "base/text.h"

namespace corvenda {

struct HostPath {
  // Ready for the host's system calls.
  std::string path;
  // False when only the final entry is missing; `path` then ends in that
  // component as written, which is the name a new file gets.
  bool exists = false;
  // What the final entry itself is (lstat), when the search looked at it.
  std::optional<struct stat> entry;
};

// Fails with kBadFileName for an unusable name or a drive with no
// directory, with kPathNotFound when a directory on the way is missing or
// matches several entries, and with kFileNotFound when the final component
// matches several entries.
HostPath FindHostPath(const Text& name);

// The path as a diff's header names the file (FileSystem::PatchName): made
// absolute from the current directory and rid of "." and ".." components,
// then relative to the current directory when it lies under it.
std::string PatchNameOf(const HostPath& found);

// The environment variable that names a drive's directory.
std::string DriveVariable(char drive);

}  // namespace corvenda
