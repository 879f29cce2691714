// The numeric rules shared by the whole program.
//
// Every stored number is a single-precision real. Expressions are evaluated
// in double, which holds every intermediate value the program forms exactly
// for all inputs that do not fail anyway, so no intermediate rounding can
// change a result. Where a real serves as a position, length, count or
// index it is converted to a 16-bit integer, rounding halfway cases to even.
#pragma once

#include <cstdint>

namespace corvenda {

using Real = float;

// Rounds to the nearest integer, halfway to even (0.5 -> 0, 1.5 -> 2,
// 2.5 -> 2). Fails with kOverflow outside -32,768..32,767 and on NaN.
std::int16_t ToInt16(double value);

}  // namespace corvenda
