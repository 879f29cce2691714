// For tests and fuzzers: the re-wrap rule step by step as written,
// rebuilding the line at every space, to hold RewrapEntry against.
#pragma once

#include "base/numeric.h"
#include "base/text.h"

namespace corvenda {

// Every space from column 61 on, scanning left to right, rejoins the line:
// the parts before it and from it are stripped at both ends and joined with
// one space.
inline Text ReferenceCollapse(Text line) {
  const int n = line.Length();
  for (int j = 61; j <= n; ++j) {
    if (j <= line.Length() && line.At(j) == ' ') {
      Text left = line.Left(j - 1);
      Text right = line.From(j);
      left = left.StripTrailing().StripLeading();
      right = right.StripTrailing().StripLeading();
      line = left + Text(" ") + right;
    }
  }
  return line;
}

// The column of the last space at or before column 60, or 0.
inline int ReferenceSplit(const Text& line) {
  for (int b = 60; b >= 1; --b) {
    if (b <= line.Length() && line.At(b) == ' ') return b;
  }
  return 0;
}

// The spaces put after a cut after column `split`.
inline int ReferencePadding(int split, Real indent) {
  return ToInt16(31.0 + static_cast<double>(indent) + (62 - split));
}

inline Text ReferenceRewrap(Text line, Real indent) {
  if (line.Length() <= 60) return line;
  line = ReferenceCollapse(line);
  int split = ReferenceSplit(line);
  if (split == 0) return line;
  Text tail = line.From(split + 1);
  Text head = line.Left(split);
  int count = ReferencePadding(split, indent);
  return head + Text::Spaces(count) + tail;
}

}  // namespace corvenda
