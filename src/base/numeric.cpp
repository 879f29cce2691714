#include "base/numeric.h"

#include <cmath>

#include "base/failure.h"

namespace corvenda {

std::int16_t ToInt16(double value) {
  // The range test comes first so the conversion below is always defined;
  // NaN fails both comparisons.
  if (!(value >= -32768.5 && value <= 32767.5)) Fail(FailureKind::kOverflow);
  double rounded = std::nearbyint(value);  // the default mode rounds half to even
  if (rounded < -32768.0 || rounded > 32767.0) Fail(FailureKind::kOverflow);
  return static_cast<std::int16_t>(rounded);
}

}  // namespace corvenda
