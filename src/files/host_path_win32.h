// Where a DOS file name leads on Windows, which takes DOS names as they are:
// drive letters, backslashes (or slashes), a current directory for each
// drive, letter case that does not matter. Only the bytes change, from code
// page 437 to the UTF-16 that the wide API takes.
#pragma once

#include <string>

#include "base/text.h"

namespace corvenda {

// Fails with kBadFileName for an unusable name (see ParseDosName) and for a
// name in the device namespace ("\\.\"), and with kPathFileAccessError for
// a name whose last component is a device (CON, NUL, COM1 and the like),
// which is no regular file; a device is never opened.
std::wstring HostPathOf(const Text& name);

// The full name of a path, as GetFullPathNameW makes it.
std::wstring FullPathOf(const std::wstring& path);

// The path as a diff's header names the file (FileSystem::PatchName): made
// full, each component that exists in the case it has on disk, relative to
// the current directory when it lies under it, with / between components,
// in code page 437.
std::string PatchNameOf(const std::wstring& path);

}  // namespace corvenda
