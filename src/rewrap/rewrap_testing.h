// For tests and fuzzers: the re-wrap rule step by step as written,
// rebuilding the line at every space, to hold RewrapEntry against.
#pragma once

#include "base/numeric.h"
#include "base/text.h"

namespace corvenda {

inline Text ReferenceRewrap(Text line, Real indent) {
  if (line.Length() <= 60) return line;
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
  int split = 0;
  for (int b = 60; b >= 1; --b) {
    if (b <= line.Length() && line.At(b) == ' ') {
      split = b;
      break;
    }
  }
  if (split == 0) return line;
  Text tail = line.From(split + 1);
  Text head = line.Left(split);
  int count = ToInt16(31.0 + static_cast<double>(indent) + (62 - split));
  return head + Text::Spaces(count) + tail;
}

}  // namespace corvenda
