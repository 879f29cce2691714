// Searches of a run of bytes that look at many bytes at a time.
//
// A listing line is searched for its end (the control bytes first, as one
// test) and, once re-wrapped, for runs of spaces: both over every byte of
// every line, so both take 16 bytes a step
// (vector registers on GCC and Clang, eight-byte words elsewhere) instead
// of one, and neither calls into the library for a run of a few hundred.
#pragma once

#include <cstddef>

namespace corvenda {

// The first byte of [begin, end) whose value is below `limit` (1 to 128);
// `end` when none is.
const char* FindBelow(const char* begin, const char* end, unsigned char limit);

// The first byte of [begin, end) that is not `byte`; `end` when all are.
const char* SkipPast(const char* begin, const char* end, char byte);

// Whether two bytes in a row in [begin, end) are both `byte`.
bool HasPairOf(const char* begin, const char* end, char byte);

}  // namespace corvenda
