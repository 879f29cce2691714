// PC colour attributes as terminal colours (SGR sequences).
//
// Light grey on black, the PC's normal text, is shown in the terminal's own
// default colours, so that plain text looks as the user's other programs do
// on a dark or a light background. Black as a background is likewise the
// terminal's default background; every other colour is the terminal's
// colour of that name, the intense ones from the bright set (90-97). Text in
// its own background colour is hidden, as it is on the PC.
#pragma once

#include <cstdint>

#include "terminal/sequence.h"

namespace corvenda {

// The whole rendition, starting from a reset: ESC "[0" ... "m".
Sequence SgrFor(std::uint8_t attribute);

}  // namespace corvenda
