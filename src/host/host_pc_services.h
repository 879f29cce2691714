// The PC services of the real program on a host without a PC BIOS: a text
// screen kept in memory and the host's own break keys. When standard output
// is a terminal (on Windows, a console that acts on terminal sequences), the
// screen is as large as the terminal allows (at most 80 x 25) and is drawn
// on it; otherwise it is the standard 80 x 25 screen, and standard output
// receives every console byte as it is, or on a Windows console without
// terminal sequences what ANSI.SYS would show for them.
#pragma once

#include <memory>

#include "host/host_terminal.h"
#include "pc/pc_services.h"

namespace corvenda {

// On standard error, the screen is drawn there when it is a terminal (a
// console), for the reports that standard output does not take.
std::unique_ptr<PcServices> MakeHostPcServices(StandardStream stream = StandardStream::kOutput);

}  // namespace corvenda
