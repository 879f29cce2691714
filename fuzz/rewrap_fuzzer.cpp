// RewrapEntry and RewrapEntryAllRows against their rules step by step: the
// same result or the same kind of failure for every line and indent. And
// RewrapEntryKeeps against RewrapEntry, for the line and for what
// RewrapEntry makes of it, which is how a run meets it the next night;
// SettledLineTest the same, on the mask of the line's spaces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "base/failure.h"
#include "rewrap/rewrap.h"
#include "rewrap/rewrap_testing.h"
#include "rewrap/rows.h"
#include "rewrap/settled_line.h"

namespace corvenda {
namespace {

// Indents the command tail can give: quarter steps from 0 to 63.75, and the
// edges where the padding or the line stops fitting.
Real IndentFrom(std::uint8_t byte) {
  constexpr Real kEdges[] = {32648, 32649, 32675, 32706, 32730, 32730.5f, 40000, 3.0e38f};
  if (byte < 256 - sizeof kEdges / sizeof kEdges[0]) return static_cast<Real>(byte) / 4;
  return kEdges[byte - (256 - sizeof kEdges / sizeof kEdges[0])];
}

}  // namespace
}  // namespace corvenda

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvenda;
  if (size == 0 || size - 1 > static_cast<std::size_t>(Text::kMaxLength)) return -1;
  const Real indent = IndentFrom(data[0]);
  const Text line(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (OutcomeOf(RewrapEntry, line.Bytes(), indent) !=
      OutcomeOf(ReferenceRewrap, line.Bytes(), indent)) {
    std::abort();
  }
  // Say the line comes back as it is exactly when it does, or fail alike.
  const SettledLineTest settled(indent);
  auto keeps_agrees = [indent, &settled](const Text& given) {
    const Outcome rewrapped = OutcomeOf(RewrapEntry, given.Bytes(), indent);
    ByteMask stops, spaces;
    MarkBytes(given.Bytes().data(), given.Bytes().size(), stops, spaces);
    for (const bool by_mask : {false, true}) {
      try {
        const bool keeps = by_mask ? settled.Keeps(given.Bytes(), spaces, 0) : RewrapEntryKeeps(given, indent);
        if (!rewrapped.first || keeps != (*rewrapped.first == given.Bytes())) return false;
      } catch (const Failure& failure) {
        if (rewrapped.second != failure.kind()) return false;
      }
    }
    return true;
  };
  if (!keeps_agrees(line)) std::abort();
  if (const Outcome once = OutcomeOf(RewrapEntry, line.Bytes(), indent); once.first) {
    if (!keeps_agrees(Text(*once.first))) std::abort();
  }
  if (OutcomeOf(RewrapEntryAllRows, line.Bytes(), indent) !=
      OutcomeOf(ReferenceRewrapAllRows, line.Bytes(), indent)) {
    std::abort();
  }
  return 0;
}
