// Texts of the run as they reach the console.
#pragma once

#include "base/text.h"

namespace corvenda::texts {

inline const Text kEsc("\x1b");
inline const Text kCrLf("\r\n");

}  // namespace corvenda::texts
