#include "platform/host_console.h"

#include "platform/break_control.h"
#include "platform/console_sink.h"
#include "platform/host_cursor.h"
#include "platform/pc_screen.h"

namespace corvenda {
namespace {

// As the first base, built before the screen that refers to these parts and
// destroyed after it.
struct HostParts {
  std::unique_ptr<ConsoleSink> sink = MakeStandardOutputSink();
  std::unique_ptr<BreakControl> breaks = MakeHostBreakControl();
  std::unique_ptr<HostCursor> cursor = MakeHostCursor();
};

class HostPcServices final : private HostParts, public PcScreen {
 public:
  HostPcServices() : PcScreen(*sink, *breaks) {
    if (const std::optional<CursorShape> shape = cursor->Shape()) page().shape = *shape;
  }

  // The screen's cursor shape shows on the host's cursor as well.
  void SetCursorShape(CursorShape shape) override {
    PcScreen::SetCursorShape(shape);
    cursor->SetShape(shape);
  }
};

}  // namespace

std::unique_ptr<PcServices> MakeHostPcServices() {
  return std::make_unique<HostPcServices>();
}

}  // namespace corvenda
