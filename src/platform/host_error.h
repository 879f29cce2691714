// Errors of the host's system calls, as failures of the run.
#pragma once

#include <source_location>

#include "base/failure.h"

namespace corvenda {

// The failure kind that best matches a host error number.
FailureKind KindOfHostError(int error);

[[noreturn]] void FailWithHostError(
    int error, const std::source_location& where = std::source_location::current());

}  // namespace corvenda
