// Which release this program is. The number comes from the project's
// version in CMakeLists.txt, which the build hands to version.cpp alone;
// every text that names the release is made from it.
#pragma once

#include <string_view>

#include "base/text.h"

namespace corvenda {

// "1.00", as the project's version is written.
std::string_view VersionNumber();
// The release as the program's screens name it: "v1.00" and a beta sign.
Text VersionMark();
// " Release 1.00 of" and the release's date.
Text ReleaseNotice();

}  // namespace corvenda
