// For the tests of the re-wrap rules: lines made to order, whose results
// can be described by the columns they are made of, and lines at random.
#pragma once

#include <initializer_list>
#include <random>
#include <string>

#include "base/numeric.h"
#include "base/text.h"
#include "rewrap/rewrap.h"

namespace corvenda::test_lines {

// A line of `length` bytes with spaces at the given 1-based columns (a pair
// is an inclusive run) and a distinct printable byte everywhere else, so a
// result can be described by the former columns it is made of.
struct Run { int first, last; };
inline std::string MakeLine(int length, std::initializer_list<Run> spaces) {
  std::string line;
  for (int column = 1; column <= length; ++column) {
    line.push_back(static_cast<char>('!' + 1 + column % 90));
  }
  for (Run run : spaces) {
    for (int column = run.first; column <= run.last; ++column) line[column - 1] = ' ';
  }
  return line;
}
inline Run At(int column) { return {column, column}; }

inline std::string Columns(const std::string& line, int first, int last) {
  return line.substr(first - 1, last - first + 1);
}
inline std::string Blanks(int count) { return std::string(count, ' '); }

inline std::string Rewrap(const std::string& line, Real indent) {
  return std::string(RewrapEntry(Text(line), indent).Bytes());
}

// A line of random words and spaces: any share of spaces, runs of up to
// eight in most lines, and sometimes spaces at either end.
inline std::string RandomLine(std::mt19937& random, int length) {
  std::uniform_int_distribution<int> percent(0, 99);
  const int space_share = percent(random);
  // A quarter of the lines are single-spaced, as most listing lines are.
  const int run_share = percent(random) < 25 ? 0 : percent(random) / 2;
  std::string line;
  while (static_cast<int>(line.size()) < length) {
    if (percent(random) < space_share) {
      int run = percent(random) < run_share ? 1 + percent(random) % 8 : 1;
      line.append(static_cast<std::size_t>(run), ' ');
    } else {
      line.push_back(static_cast<char>('a' + percent(random) % 26));
    }
  }
  line.resize(static_cast<std::size_t>(length));
  if (line.size() < 3) return line;
  if (percent(random) < 15) line.replace(0, 3, "   ");
  if (percent(random) < 15) line.replace(line.size() - 3, 3, "   ");
  return line;
}

inline const std::string kR = MakeLine(82, {At(13), At(20), At(27), At(35), At(44), At(50), At(56),
                                            At(66), At(71)});

}  // namespace corvenda::test_lines
