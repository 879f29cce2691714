// The text of a FILE_ID.DIZ (or DESC.SDI) as an entry's description: the
// words its author wrote, without what the board's screen would make of
// its control bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvenda {

// Convention gives a DIZ at most 10 lines; what follows them is no part of
// it. A description is held to the bytes a listing's entry can carry well.
inline constexpr int kDescriptionLines = 10;
inline constexpr std::size_t kDescriptionBytes = 1000;

struct DescriptionText {
  // The words in order, joined by one space; empty when there are none.
  std::string words;
  // Words past the 10th line, or past the 1,000 bytes, were left out.
  bool cut = false;
  friend bool operator==(const DescriptionText&, const DescriptionText&) = default;
};

// Takes the member's bytes up to a Ctrl-Z or a SAUCE record (with its
// comment block) at their end; drops ANSI sequences (ESC [, its parameter
// and intermediate bytes and its final byte; an ESC otherwise, alone);
// takes a tab as a space and drops every other control byte (below 32, and
// 127); keeps the bytes of code page 437 above 127 as they are. Lines end
// at CR, LF or CR LF. The words of the first 10 lines, at most 1,000 bytes
// of them, cut after a word; a first word longer than that is cut at
// 1,000 bytes.
DescriptionText CleanDescription(std::string_view member);

}  // namespace corvenda
