// Continuation lines: the further rows of a description stored as lines of
// their own, as today's board software reads and writes them.
//
//   plain form:       the first 13 bytes spaces (nothing in the file-name
//                     columns); its text is what follows its leading spaces
//   marked form of C: one or more spaces, C, one or more spaces, the text
//
// A continuation line's text is never empty: a line of spaces is none.
#pragma once

#include <optional>
#include <string_view>

#include "base/text.h"

namespace corvenda {

struct ContinuationForm {
  // 0 for the plain form, else the mark.
  char mark = 0;
  friend bool operator==(const ContinuationForm&, const ContinuationForm&) = default;
};

// Whether `c` can mark continuation lines: a printable ASCII byte other
// than a space, a letter or a digit.
bool IsContinuationMark(char c);

// The text of `line` when it is a continuation line of `form`.
std::optional<std::string_view> ContinuationText(std::string_view line, ContinuationForm form);

// Joins a continuation line's text to the line above it: that line with its
// trailing spaces dropped, one space, the text. Fails with kStringTooLong
// when the result would not fit in a text.
void JoinContinuation(Text& above, std::string_view text);

}  // namespace corvenda
