// For tests: the kind of failure a step ends in, or nothing when it succeeds.
#pragma once

#include <optional>

#include "base/failure.h"

namespace corvenda {

template <typename Step>
std::optional<FailureKind> FailureOf(Step step) {
  try {
    step();
  } catch (const Failure& failure) {
    return failure.kind();
  }
  return std::nullopt;
}

}  // namespace corvenda
