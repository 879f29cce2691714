// The limit a run puts on a listing unless it is told otherwise.
#pragma once

namespace corvenda {

// The most lines a listing may hold unless the run says otherwise
// (--max-lines); 0 there is no limit.
inline constexpr int kDefaultMaxLines = 1000;

}  // namespace corvenda
