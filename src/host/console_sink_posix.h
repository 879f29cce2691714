// The POSIX console sink on any file descriptor, so that it can be tried on
// a pipe instead of the real standard output.
#pragma once

#include <cstddef>
#include <memory>

#include "pc/console_sink.h"

namespace corvenda {

// Console text comes one byte per call; this much is gathered before the
// bytes are written out.
inline constexpr std::size_t kConsoleBufferSize = 64 * 1024;

// Writes to `fd` in blocks of `buffer_size`. Ignores SIGPIPE for the whole
// process, so that a reader that went away cannot end the program; with
// `end_on_broken_pipe` it ends the program by SIGPIPE all the same.
std::unique_ptr<ConsoleSink> MakeDescriptorSink(int fd,
                                                std::size_t buffer_size = kConsoleBufferSize,
                                                bool end_on_broken_pipe = false);

}  // namespace corvenda
