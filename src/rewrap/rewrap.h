// The re-wrap rule applied to every line of a file listing, and the steps
// it is made of. The tests of whether a line stays (rewrap/settled_line.h)
// and the rule carried through every screen row (rewrap/rows.h) take the
// steps from here rather than restate them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/byte_scan.h"
#include "base/failure.h"
#include "base/numeric.h"
#include "base/text.h"

namespace corvenda {

// Lines of this many bytes or fewer are left as they are.
inline constexpr int kWrapColumn = 60;
// Where a QuickBBS listing's descriptions start: after 12 bytes of a DOS
// name and a space.
inline constexpr int kDescriptionColumn = 14;

// Gives a listing line back re-wrapped for an 80-column screen: a line longer
// than 60 bytes has its runs of spaces from column 61 on reduced to one, is
// cut after its last space at or before column 60, and gets enough spaces
// after the cut that the rest starts at column 94 + indent (column 14 +
// indent of the next screen row). A long line with no space to cut at keeps
// only the reduction. Fails with kOverflow when the padding count does not
// fit in 16 bits and with kStringTooLong when the result would not fit in a
// text.
Text RewrapEntry(Text line, Real indent);

// The steps of RewrapEntry.

// The spaces put after a cut after column `split`, so that the rest starts
// at column 94 + indent: 31 + indent + (62 - split), formed once and
// rounded once. Every use of the padding comes here, the table of the test
// of a settled line included, so that none can round it differently. Fails
// with kOverflow when the count does not fit in 16 bits; may be negative.
inline int Padding(std::size_t split, Real indent) {
  return ToInt16(31.0 + static_cast<double>(indent) + (62.0 - static_cast<double>(split)));
}

// The padding of a cut at `split` of a collapsed line of `size` bytes.
// Fails where RewrapEntry fails, the length of its result included.
inline std::size_t CutPadding(std::size_t split, std::size_t size, Real indent) {
  const int padding = Padding(split, indent);
  if (padding < 0) Fail(FailureKind::kIllegalFunctionCall);
  if (size + static_cast<std::size_t>(padding) > static_cast<std::size_t>(Text::kMaxLength)) {
    Fail(FailureKind::kStringTooLong);
  }
  return static_cast<std::size_t>(padding);
}

// Reduces every run of spaces that holds a column from 61 on to one space,
// as a left-to-right scan that rejoins the line at each such space: the part
// before the space and the part from it are both stripped of spaces at
// either end and joined again with one space. Each rejoin moves the columns
// behind it left by the number of bytes stripped before it, and those bytes
// pass under the scan without being looked at. `line` is longer than 60
// bytes.
//
// The result is as long as the line less the bytes taken away, which only
// grow. A caller that wants to know whether the result could be the line
// with at most `most_removed` bytes more gets false as soon as more are
// taken away, with `out` left unfinished.
bool CollapseSpaces(std::string_view line, std::string& out,
                    std::size_t most_removed = std::string::npos);

// Whether two spaces stand in a row from `from` on.
inline bool HasDoubleSpace(std::string_view line, std::size_t from) {
  return from < line.size() && HasPairOf(line.data() + from, line.data() + line.size(), ' ');
}

// A line that does not start or end with a space and holds no two spaces in
// a row from column 60 on comes out of the collapse pass as it went in: every
// rejoin strips nothing and puts back the one space it took. Most listing
// lines are like that, and this test is far cheaper than the pass.
inline bool CollapseChangesNothing(std::string_view line) {
  if (line.front() == ' ' || line.back() == ' ') return false;
  return !HasDoubleSpace(line, kWrapColumn - 1);
}

// The column of the last space at or before column 60, or 0 when there is none.
inline std::size_t SplitColumn(std::string_view line) {
  std::string_view searched = line.substr(0, kWrapColumn);
  std::size_t space = searched.find_last_of(' ');
  return space == std::string_view::npos ? 0 : space + 1;
}

// A long line as both rules cut it: collapsed from column 61 on, the column
// of the space it is cut after (0 when there is none, and the line stays
// whole) and the spaces that follow the cut.
struct CutLine {
  std::string collapsed;
  std::size_t split = 0;
  std::size_t padding = 0;
};

// Collapses a line longer than 60 bytes and finds its cut and padding.
// Fails where RewrapEntry fails.
CutLine CutLongLine(Text line, Real indent);

}  // namespace corvenda
