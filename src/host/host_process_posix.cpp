#include "host/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace corvenda {
namespace {

void OpenMissingStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) != -1) continue;
    // open gives the lowest free number, which is this stream's.
    const int fd = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (fd >= 0 && fd != stream) close(fd);
  }
}

}  // namespace

void PrepareHostProcess() {
  OpenMissingStandardStreams();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace corvenda
