// The PC cursor's scan lines as the share of the character cell that a
// console cursor fills, in percent (1 to 100, as the Windows console takes
// it), and back. A cell of the colour text mode has 8 scan lines, 0 to 7;
// scan lines beyond 7 count as 7.
#pragma once

#include "pc/pc_services.h"

namespace corvenda {

// A first scan line below the last gives the two-part cursor of the PC: the
// cell from the first scan line to its bottom, and from its top to the last.
int CursorPercent(CursorShape shape);

// A cursor of this size at the bottom of the cell.
CursorShape CursorShapeOfPercent(int percent, bool visible);

}  // namespace corvenda
