// The rule a run re-wraps the entries of its listings by: the indent of
// the second screen row, whether every row after it is cut as well
// (--all-rows), which continuation lines are joined to the entry above them
// as the listing is read (--join), and whether the rows are stored as
// continuation lines (--lines). The one place that says whether an entry
// stays as it is.
//
// An entry is one stored line. The rule takes and gives an entry, not a
// line, so that an entry read from several lines, or stored as several, is
// a change of what an entry holds, not of the rule's callers.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/byte_scan.h"
#include "base/numeric.h"
#include "base/text.h"
#include "rewrap/continuation.h"
#include "rewrap/rewrap.h"
#include "rewrap/settled_line.h"

namespace corvenda {

class RewrapRule {
 public:
  explicit RewrapRule(Real indent = 0, bool all_rows = false,
                      std::optional<RuleContinuation> joined = std::nullopt,
                      std::optional<RuleContinuation> lines = std::nullopt);

  Real indent() const { return indent_; }
  bool all_rows() const { return all_rows_; }
  // The continuation lines that the reader joins to the entry above.
  const std::optional<RuleContinuation>& joined() const { return joined_; }
  // The continuation lines the rows after the first are stored as, when
  // they are lines.
  const std::optional<RuleContinuation>& lines() const { return lines_; }

  // Whether Apply gives the entry back as it is; fails where Apply fails.
  // The default rule decides it without building a result.
  bool Keeps(std::string_view entry) const;
  // The same for an entry that stands at byte `at` of the bytes that
  // `spaces` marks: the default rule asks the mask (SettledLineTest).
  // Asked for every line of a plain listing: defined here to be inlined.
  bool Keeps(std::string_view entry, const ByteMask& spaces, std::size_t at) const {
    return KeepsWithoutResult() ? settled_.Keeps(entry, spaces, at) : Keeps(entry);
  }
  // Whether Keeps is decided without building the entry's result.
  bool KeepsWithoutResult() const { return !all_rows_ && !lines_ && !joined_; }

  // Re-wraps the entry in place; true when that changed it. Each result is
  // built once.
  bool Apply(Text& entry) const;

 private:
  Real indent_;
  bool all_rows_;
  std::optional<RuleContinuation> joined_;
  std::optional<RuleContinuation> lines_;
  SettledLineTest settled_;
};

}  // namespace corvenda
