// What the program asks of a file's status on Windows: only regular files
// on a disk are opened; a directory, a device or a pipe is refused with
// kPathFileAccessError, as DOS refuses to open a directory.
#pragma once

#include <windows.h>

namespace corvenda {

// The file's information, once it is known to be a regular file on a disk.
BY_HANDLE_FILE_INFORMATION RegularFileInformation(HANDLE file);

}  // namespace corvenda
