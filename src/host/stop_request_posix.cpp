#include <poll.h>
#include <signal.h>

#include <array>
#include <cerrno>

#include "host/stop_request.h"
#include "host/stop_request_posix.h"

namespace corvenda {
namespace {

constexpr std::array<int, 2> kStopSignals = {SIGTERM, SIGHUP};

volatile sig_atomic_t requested = 0;

void Remember(int signal_number) {
  if (requested == 0) requested = signal_number;
}

class HostStopRequest final : public StopRequest {
 public:
  HostStopRequest() {
    requested = 0;
    struct sigaction catcher {};
    catcher.sa_handler = Remember;
    // System calls go on where they were; the run looks at the request
    // between areas.
    catcher.sa_flags = SA_RESTART;
    sigemptyset(&catcher.sa_mask);
    for (int signal_number : kStopSignals) sigaddset(&catcher.sa_mask, signal_number);
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
      sigaction(kStopSignals[i], nullptr, &saved_[i]);
      if (saved_[i].sa_handler == SIG_IGN) continue;
      sigaction(kStopSignals[i], &catcher, nullptr);
    }
  }
  ~HostStopRequest() override {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
      sigaction(kStopSignals[i], &saved_[i], nullptr);
    }
  }
  HostStopRequest(const HostStopRequest&) = delete;
  HostStopRequest& operator=(const HostStopRequest&) = delete;

  int Signal() const override { return requested; }

 private:
  std::array<struct sigaction, kStopSignals.size()> saved_{};
};

}  // namespace

std::unique_ptr<StopRequest> MakeHostStopRequest() {
  return std::make_unique<HostStopRequest>();
}

bool WaitForInputOrStop(int fd) {
  sigset_t stops, outside;
  sigemptyset(&stops);
  for (int signal_number : kStopSignals) sigaddset(&stops, signal_number);
  pthread_sigmask(SIG_BLOCK, &stops, &outside);
  // The catcher is installed with SA_RESTART, which a read would follow;
  // ppoll is never restarted, and lets the signals in only while it waits.
  bool input = false;
  while (requested == 0) {
    pollfd wait{fd, POLLIN, 0};
    const int ready = ppoll(&wait, 1, nullptr, &outside);
    if (ready < 0 && errno == EINTR) continue;
    input = ready > 0;
    break;
  }
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
  return input;
}

}  // namespace corvenda
