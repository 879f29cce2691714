/*
 * Gives standard output and standard error the same ReportOutput interface, each over a console
 * sink of its own. Writes, flushes and failures pass straight through to the sink, which is
 * created with the object and owned by it. Whether a screen is shown does not involve the sink:
 * the host is asked anew on each call.
 */
#include "host/report_output.h"

#include "host/host_terminal.h"
#include "pc/console_sink.h"

namespace corvenda {
namespace {

class StandardReportOutput final : public ReportOutput {
 public:
  // As the host's PC services decide.
  bool ShowsScreen() override { return StandardOutputShowsScreen(); }
  void Write(std::string_view bytes) override { out_->Write(bytes); }
  void Flush() override { out_->Flush(); }
  std::optional<FailureKind> WriteFailure() override { return out_->WriteFailure(); }

 private:
  std::unique_ptr<ConsoleSink> out_ = MakeReportSink();
};

class StandardErrorOutput final : public ReportOutput {
 public:
  bool ShowsScreen() override { return StandardErrorIsTerminal(); }
  void Write(std::string_view bytes) override { out_->Write(bytes); }
  void Flush() override { out_->Flush(); }
  std::optional<FailureKind> WriteFailure() override { return out_->WriteFailure(); }

 private:
  std::unique_ptr<ConsoleSink> out_ = MakeStandardErrorSink();
};

}  // namespace

std::unique_ptr<ReportOutput> MakeHostErrorOutput() {
  return std::make_unique<StandardErrorOutput>();
}

std::unique_ptr<ReportOutput> MakeHostReportOutput() {
  return std::make_unique<StandardReportOutput>();
}

}  // namespace corvenda
