// Re-flowing an entry in its listing's own layout, for --keep-layout
// (run/keep_layout.h): an entry none of whose rows passes the width stays
// byte for byte; one with a row past it is re-flowed. Its first line keeps
// the name and fields byte for byte and takes description words, joined by
// one space, up to the width; the rest goes on continuation lines of the
// listing's own kind and column, each holding as many words as fit and
// ending at its last word. Where descriptions stand below the entries'
// lines (Layout::descriptions_below), a line that holds none stays byte for
// byte and all the words go on the continuation lines. A word longer
// than a row stands alone on its row, whole. The words and their order are
// kept, so a second run changes nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "layouts/layout.h"

namespace corvenda {

// The fewest columns a row must leave for text within the width.
inline constexpr int kLeastTextColumns = 10;

// The column a layout's text starts in: its description column, or its
// continuation lines' text column where that is further right.
int TextColumn(const Layout& layout);
// Whether that column leaves at least kLeastTextColumns within `width`.
bool LeavesRoomForText(const Layout& layout, int width);

// The rows an entry comes to, parted by `line_end`: `rows` are its first
// line and its continuation lines as they stand, `first` what the reader
// found of the first. Nothing when the entry stays as it is: none of its
// rows passes the width, or it has no words to move.
std::optional<std::string> ReflowEntry(std::span<const std::string_view> rows, const LineReading& first,
                                       const Layout& layout, int width, std::string_view line_end);

// What a continuation line of the layout holds before its text; for a
// layout without continuation lines, spaces up to its description column.
std::string ContinuationPrefix(const Layout& layout);

}  // namespace corvenda
