// The continuation lines the rule writes and joins (--lines, --join): the
// further rows of a description stored as lines of their own, as today's
// board software reads and writes them.
//
//   plain:       the first 13 bytes spaces (nothing in the file-name
//                columns); its text is what follows its leading spaces
//   marked by C: one or more spaces, C, one or more spaces, the text
//
// A continuation line's text is never empty: a line of spaces is none.
//
// The layout reader (layouts/layout.h) reads more kinds of continuation
// line than these, as other boards and CD-ROMs wrote them: tabs, a single
// space, marks from the code page's box drawing. The rule writes only
// these two, in ASCII, and joins only what it would write, so that --join
// undoes --lines and takes nothing else for a continuation line.
#pragma once

#include <optional>
#include <string_view>

#include "base/text.h"
#include "rewrap/rewrap.h"

namespace corvenda {

// The spaces that start a plain continuation line: the columns before the
// description.
inline constexpr std::size_t kPlainContinuationSpaces = kDescriptionColumn - 1;

struct RuleContinuation {
  // 0 for plain continuation lines, else their mark.
  char mark = 0;
  friend bool operator==(const RuleContinuation&, const RuleContinuation&) = default;
};

// Whether `c` can mark continuation lines: a printable ASCII byte other
// than a space, a letter or a digit.
bool IsRuleContinuationMark(char c);

// The text of `line` when it is a continuation line of `continuation`.
std::optional<std::string_view> ContinuationText(std::string_view line,
                                                 RuleContinuation continuation);

// Joins a continuation line's text to the line above it: that line with its
// trailing spaces dropped, one space, the text. Fails with kStringTooLong
// when the result would not fit in a text.
void JoinContinuation(Text& above, std::string_view text);

}  // namespace corvenda
