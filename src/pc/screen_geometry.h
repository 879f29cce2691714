// Places and sizes on a screen of character cells, 0-based like the PC's:
// the PC's own screen, a console window, the user's terminal.
#pragma once

namespace corvenda {

struct ScreenPoint {
  int row = 0;
  int column = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenSize {
  int rows = 25;
  int columns = 80;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

}  // namespace corvenda
