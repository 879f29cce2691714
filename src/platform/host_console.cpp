#include "platform/host_console.h"

#include "platform/break_control.h"
#include "platform/console_sink.h"
#include "platform/pc_screen.h"

namespace corvenda {
namespace {

// As the first base, built before the screen that refers to these parts and
// destroyed after it.
struct HostParts {
  std::unique_ptr<ConsoleSink> sink = MakeStandardOutputSink();
  std::unique_ptr<BreakControl> breaks = MakeHostBreakControl();
};

class HostPcServices final : private HostParts, public PcScreen {
 public:
  HostPcServices() : PcScreen(*sink, *breaks) {}
};

}  // namespace

std::unique_ptr<PcServices> MakeHostPcServices() {
  return std::make_unique<HostPcServices>();
}

}  // namespace corvenda
