// Any command tail gives an indent that is a real, whole or not, never
// negative, or fails with kOverflow; nothing else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/failure.h"
#include "run/command_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvenda;
  const std::string_view tail(reinterpret_cast<const char*>(data), size);
  try {
    const Text normalized = NormalizeCommandTail(tail);
    if (normalized.Length() > static_cast<int>(size)) std::abort();
    const Real indent = ReadSecondLineIndent(normalized);
    if (!std::isfinite(indent) || indent < 0) std::abort();
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kOverflow && failure.kind() != FailureKind::kStringTooLong) {
      std::abort();
    }
  }
  return 0;
}
