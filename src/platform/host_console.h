// The PC services of the real program on a host without a PC BIOS: the
// standard 80 x 25 text screen kept in memory, every console byte also on
// standard output, and the host's own break keys.
#pragma once

#include <memory>

#include "platform/pc.h"

namespace corvenda {

std::unique_ptr<PcServices> MakeHostPcServices();

}  // namespace corvenda
