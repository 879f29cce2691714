// Re-wrapping a listing in its own layout (--keep-layout): an entry none of
// whose rows passes the width stays byte for byte; one with a row past it
// is re-flowed. Its first line keeps the name and fields byte for byte and
// takes description words, joined by one space, up to the width; the rest
// goes on continuation lines of the listing's own form and column, each
// holding as many words as fit and ending at its last word. A word longer
// than a row stands alone on its row, whole. The words and their order are
// kept, so a second run changes nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rewrap/layout.h"

namespace corvenda {

// The fewest columns a row must leave for text within the width.
inline constexpr int kLeastTextColumns = 10;

// Whether the layout's description column, and its continuation text
// column, leave at least kLeastTextColumns within `width`.
bool LeavesRoomForText(const Layout& layout, int width);

// The rows an entry comes to: `rows` are its first line and its
// continuation lines as they stand, `first` what the reader found of the
// first. Nothing when the entry stays as it is: none of its rows passes
// the width, or it has no words to move.
std::optional<std::vector<std::string>> ReflowEntry(std::span<const std::string_view> rows,
                                                     const LineReading& first,
                                                     const Layout& layout, int width);

// What a continuation line of the layout holds before its text; for a
// layout without continuation lines, spaces up to its description column.
std::string ContinuationPrefix(const Layout& layout);

}  // namespace corvenda
