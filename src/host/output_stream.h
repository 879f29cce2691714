// A standard stream as a run writes to it: standard output, which takes
// the report of --check and --diff, or standard error, which takes the
// diagnostics. A terminal (on Windows, a console) shows the PC screen, and
// what goes there is drawn on that screen like the rest of the program's
// output; a file or a pipe takes plain bytes, for scripts and for patch(1).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"

namespace corvenda {

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // True when the stream shows the PC screen.
  virtual bool ShowsScreen() = 0;
  // True when it shows the screen standard output shows: standard output
  // itself, or standard error on the same terminal.
  virtual bool SharesOutputScreen() = 0;
  // Only for a stream that does not show the screen. May hold the bytes
  // back until Flush.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Flush() = 0;
  // Why the bytes could not all be written, once a write failed.
  virtual std::optional<FailureKind> WriteFailure() = 0;
};

// Standard output: whether it shows the screen is as the host's PC
// services decide.
std::unique_ptr<OutputStream> MakeHostStandardOutput();

// Standard error, for what standard output does not take; ShowsScreen:
// standard error is a terminal.
std::unique_ptr<OutputStream> MakeHostStandardError();

}  // namespace corvenda
