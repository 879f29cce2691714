// The re-wrap rule carried through every screen row of a description:
// padded (--all-rows) or stored as continuation lines (--lines).
#pragma once

#include "base/numeric.h"
#include "base/text.h"
#include "rewrap/continuation.h"

namespace corvenda {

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
// last non-space byte, each further one a continuation line of
// `continuation` (rewrap/continuation.h) whose text starts in the column
// where the padded line shows it on an 80-column screen, 14 + s, with the mark and a space
// in the two columns before it. Where the all-rows rule cuts no further
// row, the rest is one continuation line. A line of 60 bytes or fewer, and
// one that RewrapEntry does not cut, stays as it is. Fails as
// RewrapEntryAllRows does, with kStringTooLong when the lines would not
// fit in a text.
Text RewrapEntryLines(Text line, Real indent, RuleContinuation continuation);

}  // namespace corvenda
