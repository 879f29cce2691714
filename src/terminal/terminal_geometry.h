// Sizes and places on the user's terminal, 0-based like the PC's.
#pragma once

namespace corvenda {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

struct TerminalPosition {
  int row = 0;
  int column = 0;
  friend bool operator==(const TerminalPosition&, const TerminalPosition&) = default;
};

}  // namespace corvenda
