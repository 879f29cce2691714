// For tests and fuzzers: the re-wrap rules step by step as written,
// rebuilding the line at every space, to hold RewrapEntry and
// RewrapEntryAllRows against.
//
// Also the sample listing as the benchmarks and tests feed it to the rules.
#pragma once

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/numeric.h"
#include "base/text.h"

namespace corvenda {

// The result of a re-wrap, or the kind of failure it ended in.
using Outcome = std::pair<std::optional<std::string>, std::optional<FailureKind>>;
template <typename Rule>
Outcome OutcomeOf(Rule rule, std::string_view line, Real indent) {
  try {
    return {std::string(rule(Text(line), indent).Bytes()), std::nullopt};
  } catch (const Failure& failure) {
    return {std::nullopt, failure.kind()};
  }
}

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

inline Text ReferenceRewrapAllRows(Text line, Real indent) {
  // 1. RewrapEntry's rule; a line it leaves uncut is the result.
  if (line.Length() <= 60) return line;
  line = ReferenceCollapse(line);
  int split = ReferenceSplit(line);
  if (split == 0) return line;
  Text head = line.Left(split);
  Text tail = line.From(split + 1);
  int count = ReferencePadding(split, indent);
  // Its result has to fit, so this rule fails wherever RewrapEntry does.
  static_cast<void>(head + Text::Spaces(count) + tail);

  // 2. The tail starts at column 14 + shown of its screen row; `width`
  // bytes from there take a row to column 60. A width below 1 leaves no
  // room for further rows.
  int shown = count - 93 + split;
  int width = 47 - shown;

  // 3. Cut the tail into rows, each padded to the end of its screen row.
  Text result = head + Text::Spaces(count);
  while (width > 0 && tail.Length() > width) {
    int cut = 0;
    for (int b = width; b >= 1; --b) {
      if (tail.At(b) == ' ') {
        cut = b;
        break;
      }
    }
    if (cut == 0) {
      // A word longer than the row: cut after it if its space is still on
      // the row, at or before column 80.
      for (int b = width + 1; b <= 67 - shown && b <= tail.Length(); ++b) {
        if (tail.At(b) == ' ') {
          cut = b;
          break;
        }
      }
    }
    if (cut == 0) break;
    result += tail.Left(cut) + Text::Spaces(80 - cut);
    tail = tail.From(cut + 1);
  }

  // 4. What is left of the tail ends the line.
  return result + tail;
}

// One line per file of a listing such as tests/data/bfds/FILES.BBS: the name
// padded to the description column, then the description lines joined by
// single spaces. Empty when the file cannot be read.
inline std::vector<std::string> JoinedListingEntries(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> entries;
  std::string line, entry;
  auto flush = [&] {
    if (!entry.empty()) entries.push_back(entry);
    entry.clear();
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t text = line.find_first_not_of(' ');
    if (text == std::string::npos) continue;
    if (text == 0) {
      flush();
      std::string name = line.substr(0, line.find(' '));
      name.resize(std::max<std::size_t>(name.size(), 12), ' ');
      entry = name + " ";
    } else if (!entry.empty()) {
      if (entry.back() != ' ') entry += ' ';
      entry += line.substr(text);
    }
  }
  flush();
  return entries;
}

}  // namespace corvenda
