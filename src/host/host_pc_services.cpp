#include "host/host_pc_services.h"

#include <utility>

#include "host/host_cursor.h"
#include "host/host_terminal.h"
#include "pc/break_control.h"
#include "pc/console_sink.h"
#include "pc/deferred_pc_services.h"
#include "pc/pc_screen.h"
#include "terminal/terminal_renderer.h"

namespace corvenda {
namespace {

// As the first base, built before the screen that refers to these parts and
// destroyed after it.
struct HostParts {
  explicit HostParts(StandardStream stream)
      : sink(stream == StandardStream::kError ? MakeStandardErrorSink() : MakeStandardOutputSink()),
        shows_screen(stream == StandardStream::kError ? StandardErrorIsTerminal()
                                                      : StandardOutputShowsScreen()) {}

  std::unique_ptr<ConsoleSink> sink;
  bool shows_screen;
  std::unique_ptr<BreakControl> breaks = MakeHostBreakControl();
  std::unique_ptr<HostCursor> cursor = MakeHostCursor();
};

// Standard output that is not a terminal gets the console bytes as they are.
class HostPcServices final : private HostParts, public PcScreen {
 public:
  explicit HostPcServices(StandardStream stream) : HostParts(stream), PcScreen(*sink, *breaks) {
    if (const std::optional<CursorShape> shape = cursor->Shape()) page().shape = *shape;
  }

  // The screen's cursor shape shows on the host's cursor as well.
  void SetCursorShape(CursorShape shape) override {
    PcScreen::SetCursorShape(shape);
    cursor->SetShape(shape);
  }

  // Nobody watches a file or a pipe as each text is shown: the bytes go out
  // as the sink's buffer fills, and the rest when the program ends. A
  // console the host draws itself (Windows without terminal sequences)
  // shows each text at once.
  void FlushConsoleOutput() override {
    if (shows_screen) PcScreen::FlushConsoleOutput();
  }
};

struct TerminalParts {
  explicit TerminalParts(std::unique_ptr<HostTerminal> host_terminal)
      : terminal(std::move(host_terminal)),
        renderer(terminal->output(), terminal->size(), terminal->cursor(), terminal->utf8()) {}

  std::unique_ptr<HostTerminal> terminal;
  std::unique_ptr<BreakControl> breaks = MakeHostBreakControl();
  TerminalRenderer renderer;
};

// A terminal shows the screen as the renderer draws it.
class TerminalPcServices final : private TerminalParts, public PcScreen {
 public:
  explicit TerminalPcServices(std::unique_ptr<HostTerminal> host_terminal)
      : TerminalParts(std::move(host_terminal)), PcScreen(renderer, *breaks, renderer.screen()) {
    SetCursorPosition(renderer.start_cursor());
    renderer.Attach(page());
  }

  // A terminal has one text mode, the one it is in. There is nothing to
  // switch to, and clearing it would only wipe what the shell left there.
  void SetStandardTextMode() override {}
};

}  // namespace

// Made at the run's first use: a run that shows nothing never opens the
// terminal.
std::unique_ptr<PcServices> MakeHostPcServices(StandardStream stream) {
  return std::make_unique<DeferredPcServices>([stream]() -> std::unique_ptr<PcServices> {
    if (auto terminal = OpenHostTerminal(stream)) {
      return std::make_unique<TerminalPcServices>(std::move(terminal));
    }
    return std::make_unique<HostPcServices>(stream);
  });
}

}  // namespace corvenda
