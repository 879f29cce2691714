#include "host/host_process.h"

namespace corvenda {

// Windows gives a program started without a standard handle no handle in its
// place, and files opened later never take that place, so there is nothing
// to make sure of; nor is there a signal for a file-size limit.
void PrepareHostProcess() {}

}  // namespace corvenda
