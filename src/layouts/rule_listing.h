// Which listings the default rule is for. The rule was written for the
// QuickBBS layout: an entry on one line from column 1, its description
// after the name, no fields, nothing indented under it. A listing of
// another layout that it re-wrapped would come out misread by every
// board's import (its continuation lines moved to column 1 read as
// entries), so such a listing is taken for another layout, and left to
// the modes that keep layouts, only where the signs are plain:
//
//   fields         at least 5 entries, and 9 in 10 of all the lines that
//                  start with a name, carry the same fields;
//   continuation   at least 5 entries, and 1 in 10 of all of them, have
//                  continuation lines, 9 in 10 of which share one kind.
//
// Anything less is a QuickBBS listing with a few odd lines, as the ones
// the rule has always re-wrapped. A bare number where the rule's
// descriptions start, in every entry that carries it ("1 of 5"), is as
// likely the first word of a description: it makes no field here.
#pragma once

#include <span>
#include <string_view>

#include "layouts/layout.h"

namespace corvenda {

// What a listing is for the rule.
enum class RuleLayout : unsigned char {
  kQuickBbs,   // the rule's own
  kFields,     // fields: never the rule's
  kContinued,  // no fields, continuation lines: the rule's only where a
               // run's options name them
};

struct RuleReading {
  RuleLayout kind = RuleLayout::kQuickBbs;
  // kFields: the listing's layout; kContinued: the layout read without
  // fields, its continuation the listing's.
  Layout layout;
};

RuleReading ReadForRule(std::span<const std::string_view> lines);

// A cheap look at a listing's lines, one at a time as they are read, for
// the signs ReadForRule needs: without them the listing is QuickBBS, and
// needs no more reading.
class LayoutLook {
 public:
  void Take(std::string_view line);
  // False when no listing with these lines can be more than QuickBBS.
  bool MayBeOther() const;

 private:
  int named_ = 0;
  // Named lines whose word after the name may start a field.
  int field_starts_ = 0;
  // Lines indented under a named line.
  int under_named_ = 0;
  bool after_named_ = false;
};

}  // namespace corvenda
