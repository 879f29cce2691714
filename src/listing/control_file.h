// The control file, FLSEARCH.CTL in the current directory, names one file
// area a line; each area's listing is FILES.BBS in its directory.
#pragma once

#include <optional>

#include "base/text.h"

namespace corvenda {

inline const Text kControlFileName("FLSEARCH.CTL");
// What an area's path is followed by to name its listing.
inline const Text kListingFileName("\\FILES.BBS");

// The area's directory is everything before the first space; a line without
// a space is a directory alone. A line that begins with a space names the
// root directory; an empty line names nothing and is passed over.
std::optional<Text> AreaPathOf(const Text& control_line);

}  // namespace corvenda
