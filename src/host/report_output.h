// Standard output as the reports of --check and --diff see it. A terminal
// (on Windows, a console) shows the PC screen, and the report is drawn on
// that screen like the rest of the program's output; a file or a pipe takes
// the report as plain bytes, for scripts and for patch(1).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"

namespace corvenda {

class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  // True when standard output shows the PC screen.
  virtual bool ShowsScreen() = 0;
  // Only for standard output that does not show the screen. May hold the
  // bytes back until Flush.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Flush() = 0;
  // Why the bytes could not all be written, once a write failed.
  virtual std::optional<FailureKind> WriteFailure() = 0;
};

std::unique_ptr<ReportOutput> MakeHostReportOutput();

// Standard error, for what standard output does not take; ShowsScreen:
// standard error is a terminal.
std::unique_ptr<ReportOutput> MakeHostErrorOutput();

}  // namespace corvenda
