/*
 * Counts the bits set in the process affinity mask, falling back to the standard library's
 * processor count and then to 1.
 */
#include <windows.h>

#include <bit>
#include <thread>

#include "host/processors.h"

namespace corvenda {

unsigned UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  // The mask can be zero for a process with threads in several processor groups.
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
  }
  const unsigned online = std::thread::hardware_concurrency();
  return online > 0 ? online : 1;
}

}  // namespace corvenda
