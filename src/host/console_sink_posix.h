// The POSIX console sink on any file descriptor, so that it can be tried on
// a pipe instead of the real standard output.
#pragma once

#include <memory>

#include "pc/console_sink.h"

namespace corvenda {

// Writes to `fd` in large blocks. Ignores SIGPIPE for the whole process, so
// that a reader that went away cannot end the program.
std::unique_ptr<ConsoleSink> MakeDescriptorSink(int fd);

}  // namespace corvenda
