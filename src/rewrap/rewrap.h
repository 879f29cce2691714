// The re-wrap rules applied to every line of a file listing.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/byte_scan.h"
#include "base/numeric.h"
#include "base/text.h"
#include "rewrap/continuation.h"

namespace corvenda {

// Lines of this many bytes or fewer are left as they are.
inline constexpr int kWrapColumn = 60;

// Gives a listing line back re-wrapped for an 80-column screen: a line longer
// than 60 bytes has its runs of spaces from column 61 on reduced to one, is
// cut after its last space at or before column 60, and gets enough spaces
// after the cut that the rest starts at column 94 + indent (column 14 +
// indent of the next screen row). A long line with no space to cut at keeps
// only the reduction. Fails with kOverflow when the padding count does not
// fit in 16 bits and with kStringTooLong when the result would not fit in a
// text.
Text RewrapEntry(Text line, Real indent);

// Whether RewrapEntry gives the line back as it is, told without building
// its result: for lines that a run went over already, this costs no memory.
// Fails where RewrapEntry fails.
// The line's bytes need not be held in a text, but must fit in one.
bool RewrapEntryKeeps(std::string_view line, Real indent);
inline bool RewrapEntryKeeps(const Text& line, Real indent) { return RewrapEntryKeeps(line.Bytes(), indent); }

// RewrapEntryKeeps for the lines of a run, which all have one indent, told
// from the mask of the spaces of the bytes the lines stand in: a few
// questions of the mask around column 61 and on integers alone, with no
// look at a byte. A line whose result could come near the length limit,
// and one that starts or ends with a space and holds one at column 61 (the
// shapes whose answer takes the collapse itself), are told from their
// bytes by RewrapEntryKeeps. Fails where RewrapEntry fails.
class SettledLineTest {
 public:
  explicit SettledLineTest(Real indent);
  // `line` is the bytes from byte `at` on of those that `spaces` marks.
  bool Keeps(std::string_view line, const ByteMask& spaces, std::size_t at) const;

 private:
  Real indent_;
  // A cut after column p is followed by padding_base_[p % 2] - p spaces:
  // with an indent that ends in .5 the rounding to even tells odd columns
  // from even ones.
  std::array<long, 2> padding_base_{};
  // Lines of at most this many bytes cannot make the re-wrap fail.
  std::size_t safe_length_ = 0;
};

// RewrapEntry carried through every screen row of the description. The line
// is cut and padded as RewrapEntry does it, which puts the rest at column
// 14 + s of the second row, s being the indent the rounded padding gave
// (the indent itself when it is whole). That row, and every one after it,
// then holds 47 - s bytes of the rest, so that it ends by column 60 like the
// first: the rest is cut after its last space among them and followed by
// spaces up to the end of the screen row. A word longer than that is cut
// after instead when its space still falls on the row (by column 80);
// otherwise everything from it on stays whole. An indent that leaves less
// than one byte a row gives what RewrapEntry gives, as does a line that
// RewrapEntry does not cut. Fails as RewrapEntry does, with kStringTooLong
// also when the rows make the result too long for a text, and with
// kIllegalFunctionCall when a row would need fewer than no spaces after it
// (which takes an indent below -13).
Text RewrapEntryAllRows(Text line, Real indent);

// RewrapEntryAllRows with each row after the first stored as a line of its
// own instead of padded: the rows, parted by CR LF, the first ending at its
// last non-space byte, each further one a continuation line of `form`
// (rewrap/continuation.h) whose text starts in the column where the padded
// form shows it on an 80-column screen, 14 + s, with the mark and a space
// in the two columns before it. Where the all-rows rule cuts no further
// row, the rest is one continuation line. A line of 60 bytes or fewer, and
// one that RewrapEntry does not cut, stays as it is. Fails as
// RewrapEntryAllRows does, with kStringTooLong when the lines would not
// fit in a text.
Text RewrapEntryLines(Text line, Real indent, ContinuationForm form);

}  // namespace corvenda
