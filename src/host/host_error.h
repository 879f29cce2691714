// Errors of the host's system calls, as failures of the run.
#pragma once

#include "base/source_location.h"

#include "base/failure.h"

namespace corvenda {

// The failure kind that best matches a host error number.
FailureKind KindOfHostError(int error);

[[noreturn]] void FailWithHostError(int error,
                                    const SourceLocation& where = SourceLocation::current());

}  // namespace corvenda
