#include "host/output_stream.h"

#include "host/host_terminal.h"
#include "pc/console_sink.h"

#include <optional>
#include <utility>

namespace corvenda {
namespace {

// A standard stream: whether it shows a screen, as the host tells once
// (the run asks between areas, and a stream stays what it is), and its
// sink.
class StreamOutput final : public OutputStream {
 public:
  StreamOutput(bool (*shows_screen)(), bool (*shares_output_screen)(),
               std::unique_ptr<ConsoleSink> out)
      : shows_screen_(shows_screen), shares_output_screen_(shares_output_screen), out_(std::move(out)) {}
  bool ShowsScreen() override {
    if (!screen_) screen_ = shows_screen_();
    return *screen_;
  }
  bool SharesOutputScreen() override {
    if (!shared_) shared_ = shares_output_screen_();
    return *shared_;
  }
  void Write(std::string_view bytes) override { out_->Write(bytes); }
  void Flush() override { out_->Flush(); }
  std::optional<FailureKind> WriteFailure() override { return out_->WriteFailure(); }

 private:
  bool (*shows_screen_)();
  bool (*shares_output_screen_)();
  std::optional<bool> screen_;
  std::optional<bool> shared_;
  std::unique_ptr<ConsoleSink> out_;
};

}  // namespace

std::unique_ptr<OutputStream> MakeHostStandardError() {
  return std::make_unique<StreamOutput>(StandardErrorIsTerminal, StandardStreamsShareTerminal,
                                        MakeStandardErrorSink());
}

// Whether it shows the screen is as the host's PC services decide.
std::unique_ptr<OutputStream> MakeHostStandardOutput() {
  return std::make_unique<StreamOutput>(StandardOutputShowsScreen, StandardOutputShowsScreen,
                                        MakeReportSink());
}

}  // namespace corvenda
