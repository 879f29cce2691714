// How many processors the program may run on.
#pragma once

namespace corvenda {

// The processors the program is allowed to run on (its affinity, as
// `taskset` or a container's CPU set limits it), at least 1.
unsigned UsableProcessors();

}  // namespace corvenda
