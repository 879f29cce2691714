// What --layout prints of a listing's layout, and the layout's name that
// --check gives too.
#pragma once

#include <string>

#include "layouts/layout.h"

namespace corvenda {

// "QuickBBS", "continued", or its fields in order: "size, date".
std::string LayoutName(const Layout& layout);

// What the reader found, in words: "counter layout, 312 entries,
// description at column 20, continuation "|" at column 32 text at column
// 34, 5 other lines".
std::string LayoutWords(const Layout& layout);

}  // namespace corvenda
