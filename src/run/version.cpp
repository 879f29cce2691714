/*
 * Makes the release texts from CORVENDA_VERSION, which has to be a string literal; a build that
 * leaves it undefined stops here.
 */
#include "run/version.h"

#include <string>

namespace corvenda {

#ifndef CORVENDA_VERSION
#error "the build names the version"
#endif

std::string_view VersionNumber() { return CORVENDA_VERSION; }

Text VersionMark() { return Text("v") + Text(VersionNumber()) + Text("\xE1"); }

Text ReleaseNotice() {
  return Text(" Release ") + Text(VersionNumber()) + Text(" of 22 December 2026");
}

}  // namespace corvenda
