// What a run is doing when a problem ends it: the problem report names the
// file the problem concerns and gives the advice for it by the stage.
#pragma once

namespace corvenda {

enum class RunStage {
  kStartUp,      // reading the options and the number: no file to name
  kControlFile,  // counting and reading the lines of FLSEARCH.CTL
  kListing,      // opening and reading an area's listing
  kLines,        // its lines: more than a listing holds, or a re-wrap that fails
  kStoring,      // storing the listing, or checking that it could be stored
};

}  // namespace corvenda
