// The names of the program's temporary files. A listing's new content
// waits beside it under ".<listing's name>.corvenda-" and six letters or
// digits, and a store removes the files of that name that an earlier run
// left when it was killed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvenda {

// The most of the listing's name that goes into a temporary name, which
// keeps that within the hosts' limit for one entry.
inline constexpr std::size_t kMaxNameInTemp = 128;
inline constexpr std::size_t kTempSuffixSize = 6;

// Six letters and digits, hard to guess and different at every call.
std::string TempSuffix();

// Whether `tail` could have ended a temporary name: six ASCII letters or
// digits, of either case.
template <typename Char>
bool IsTempSuffix(std::basic_string_view<Char> tail) {
  if (tail.size() != kTempSuffixSize) return false;
  for (const Char c : tail) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace corvenda
