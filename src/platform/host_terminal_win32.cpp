#include "platform/host_terminal.h"

namespace corvenda {

// A Windows console is drawn by its own sink (console_sink_win32.cpp), which
// turns the console bytes into what the console shows.
std::unique_ptr<HostTerminal> OpenHostTerminal() { return nullptr; }

}  // namespace corvenda
