// Listings for the end-to-end tests, and what a run makes of them.
#pragma once

#include <string>

#include "base/numeric.h"

namespace corvenda::testing {

// `lines` listing lines of `length` bytes each (at least 14), every one
// different, ended by CR LF: a file name and words of a few letters.
std::string MakeListing(int lines, int length, int seed = 0);

// The listing as a completed run with this indent stores it. The listing's
// lines end in CR LF.
std::string Rewrapped(const std::string& listing, Real indent = 0);

// Where any name under the directory looks like one of the program's
// temporary files; empty when there is none.
std::string TemporaryFileUnder(const std::string& directory);

}  // namespace corvenda::testing
