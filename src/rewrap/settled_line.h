// Whether the re-wrap gives a line back as it is, decided without building
// its result: most lines of a listing that a run went over already stay,
// and asking is far cheaper than re-wrapping them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/byte_scan.h"
#include "base/numeric.h"
#include "base/text.h"

namespace corvenda {

// Whether RewrapEntry gives the line back as it is, decided without building
// its result: for lines that a run went over already, this costs no memory.
// Fails where RewrapEntry fails.
// The line's bytes need not be held in a text, but must fit in one.
bool RewrapEntryKeeps(std::string_view line, Real indent);
inline bool RewrapEntryKeeps(const Text& line, Real indent) { return RewrapEntryKeeps(line.Bytes(), indent); }

// RewrapEntryKeeps for the lines of a run, which all have one indent, decided
// from the mask of the spaces of the bytes the lines stand in: a few
// questions of the mask around column 61 and on integers alone, with no
// look at a byte. A line whose result could come near the length limit,
// and one that starts or ends with a space and holds one at column 61 (the
// shapes whose answer takes the collapse itself), are decided from their
// bytes by RewrapEntryKeeps. Fails where RewrapEntry fails.
class SettledLineTest {
 public:
  explicit SettledLineTest(Real indent);
  // `line` is the bytes from byte `at` on of those that `spaces` marks.
  bool Keeps(std::string_view line, const ByteMask& spaces, std::size_t at) const;

 private:
  Real indent_;
  // A cut after column p is followed by padding_base_[p % 2] - p spaces:
  // with an indent that ends in .5 the rounding to even goes one way
  // after odd columns and the other after even ones.
  std::array<long, 2> padding_base_{};
  // Lines of at most this many bytes cannot make the re-wrap fail.
  std::size_t safe_length_ = 0;
};

}  // namespace corvenda
