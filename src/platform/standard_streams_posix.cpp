#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace corvenda {

void OpenMissingStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) != -1) continue;
    // open gives the lowest free number, which is this stream's.
    const int fd = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (fd >= 0 && fd != stream) close(fd);
  }
}

}  // namespace corvenda
