// A request from outside that the run end early: on a POSIX host, one of the
// signals by which a system or a job scheduler asks a program to end. The
// run looks at it between areas only, so an area is always stored whole or
// not at all before the run ends.
#pragma once

#include <memory>

namespace corvenda {

class StopRequest {
 public:
  virtual ~StopRequest() = default;
  // The signal that asked for the stop, or 0 while nothing has.
  virtual int Signal() const = 0;
};

// A request that tests set by hand.
class MemoryStopRequest final : public StopRequest {
 public:
  int Signal() const override { return signal_; }
  void Request(int signal) { signal_ = signal; }

 private:
  int signal_ = 0;
};

// While it lives, SIGTERM and SIGHUP are caught and remembered instead of
// ending the program at once; a signal that was ignored when the program
// started (as nohup leaves SIGHUP) stays ignored. Destroying it puts the
// previous dispositions back. One at a time.
std::unique_ptr<StopRequest> MakeHostStopRequest();

}  // namespace corvenda
