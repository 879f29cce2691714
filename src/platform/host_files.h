// Opening files on a POSIX host once FindHostPath has found them.
//
// No file is locked: other programs may read and write a file while the
// program has it open, as under the DOS sharing mode deny none.
#pragma once

#include <memory>

#include "platform/files.h"
#include "platform/host_path.h"

namespace corvenda {

// Looks at the file before it opens it, so that a FIFO or a device is
// refused without being opened (which could wait, or act on the device).
std::unique_ptr<InputFile> OpenHostInput(const HostPath& source);

// Refuses, before anything is written, a file that is not regular, that has
// the read-only attribute (no write permission bit at all; checked by the
// program itself, so it holds for root too) or that may not be written.
//
// The new content goes to a file created beside the listing, named
// ".<name>.corvenda-XXXXXX", and Commit renames it over the listing, so a
// full disk or a device error while storing leaves the old listing whole.
// The listing keeps its permission bits and, where the host allows, its
// owner and group. A listing reached through a symbolic link has the link's
// target replaced; the link stays.
//
// Two kinds of listing are rewritten in place instead, from the start, and
// cut to the length written: one whose directory refuses a new file while
// the listing itself may be written, and one with several hard links, so
// that every name of it goes on showing the same listing rather than some
// keeping the old copy. In place, a failure part way leaves the listing
// holding what was stored before it, and once anything has been written the
// old content is gone even without Commit, as it always was on DOS.
std::unique_ptr<StoredFile> OpenHostStore(const HostPath& target);

}  // namespace corvenda
