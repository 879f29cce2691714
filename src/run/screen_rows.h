// A line the run tells a person, fitted to the screen's rows: a line
// longer than the screen is broken at its last space within the width and
// goes on at column 3 of the next row; a word longer than a row is broken
// only where it must. Files and pipes get every line whole, for scripts;
// diff lines are never broken.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace corvenda {

// The columns of the program's window.
inline constexpr std::size_t kScreenColumns = 80;
// Where the rows after a line's first start: two spaces in.
inline constexpr std::size_t kRowIndent = 2;

// The rows `line` is shown in on a screen `width` columns wide, each byte
// one column; the rows after the first begin with kRowIndent spaces.
std::vector<std::string> ScreenRows(std::string_view line, std::size_t width);

// Shows one of those rows in `colour` (an SGR sequence) where the cursor
// is, at the start of a row, and takes the cursor to the start of the next:
// a row of the whole width already took it there.
void ShowRow(Console& console, std::string_view colour, std::string_view row);

}  // namespace corvenda
