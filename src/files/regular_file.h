// Only regular files are opened: a directory, a FIFO or a device is refused
// with kPathFileAccessError, as DOS refuses to open a directory.
#pragma once

#include <sys/stat.h>

#include <string>

namespace corvenda {

// The status of the file a path leads to, links followed.
struct stat RegularFileStatus(const std::string& path);
// The status of an open file, checked again once it is open: the name may
// have been given to something else in between.
struct stat RegularFileStatus(int fd);

}  // namespace corvenda
