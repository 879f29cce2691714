#include <windows.h>

#include "host/report_output.h"
#include "pc/console_sink.h"

namespace corvenda {
namespace {

class StandardReportOutput final : public ReportOutput {
 public:
  // As the host's PC services decide: a console on standard output shows
  // the screen, whether it acts on terminal sequences or not.
  bool ShowsScreen() override {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  }
  void Write(std::string_view bytes) override { out_->Write(bytes); }
  void Flush() override { out_->Flush(); }

 private:
  std::unique_ptr<ConsoleSink> out_ = MakeStandardOutputSink();
};

}  // namespace

std::unique_ptr<ReportOutput> MakeHostReportOutput() {
  return std::make_unique<StandardReportOutput>();
}

}  // namespace corvenda
