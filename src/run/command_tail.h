// Reading the command tail: the bytes after the program name.
#pragma once

#include <string_view>

#include "base/numeric.h"
#include "base/text.h"

namespace corvenda {

// The tail as DOS hands it over: up to its first CR, or a NUL.
std::string_view CutCommandTail(std::string_view tail);

// The tail as the program works with it: cut (CutCommandTail), leading
// spaces removed, letters a to z in capitals.
Text NormalizeCommandTail(std::string_view tail);

// The number at the start of a normalized tail, by the old BASIC rules:
// blanks skipped inside a decimal number, &H hexadecimal, &O or & octal,
// one type mark (! # % &) accepted after it, the rest ignored. A tail that
// does not start with a number gives 0, and so does a negative number.
// Fails with kOverflow when the number does not fit a single-precision real
// or its type mark.
Real ReadSecondLineIndent(const Text& tail);

}  // namespace corvenda
