// The terminal's answer to a cursor position query (ESC "[6n"):
// ESC "[" row ";" column "R", 1-based.
#pragma once

#include <optional>
#include <string_view>

#include "pc/screen_geometry.h"

namespace corvenda {

inline constexpr std::string_view kCursorPositionQuery = "\x1b[6n";

// The first complete answer in what the terminal sent, 0-based. Keys typed
// before the answer arrived may surround it and are passed over.
std::optional<ScreenPoint> FindCursorReport(std::string_view input);

}  // namespace corvenda
