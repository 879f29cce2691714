/*
 * Counts the CPUs in the calling thread's affinity mask on Linux, and otherwise takes the standard
 * library's count, or 1 when that is unknown.
 */
#include <sched.h>

#include <thread>

#include "host/processors.h"

namespace corvenda {

unsigned UsableProcessors() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  const unsigned online = std::thread::hardware_concurrency();
  return online > 0 ? online : 1;
}

}  // namespace corvenda
