// The re-wrap rule applied to every line of a file listing.
#pragma once

#include "base/numeric.h"
#include "base/text.h"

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

}  // namespace corvenda
