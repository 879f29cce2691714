// What the work of a mode over one listing came to, for the run to store
// and report.
#pragma once

#include <string>
#include <vector>

namespace corvenda {

struct ListingWork {
  // The lines of the listing that change, as --check counts them.
  int changed_lines = 0;
  // Left as it is, for what `said` tells: nothing is stored, and the run
  // ends with the status of a problem.
  bool left = false;
  // What the run says of the listing where its diagnostics go, a line each.
  std::vector<std::string> said;
};

}  // namespace corvenda
