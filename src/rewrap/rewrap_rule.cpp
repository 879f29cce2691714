/*
 * Picks how an over-long entry is re-wrapped: stored lines come first, then padded rows, then the
 * default cut. Keeps answers for the same rules without changing the entry.
 */
#include "rewrap/rewrap_rule.h"

#include <utility>

#include "rewrap/rows.h"

namespace corvenda {

RewrapRule::RewrapRule(Real indent, bool all_rows, std::optional<RuleContinuation> joined,
                       std::optional<RuleContinuation> lines)
    : indent_(indent), all_rows_(all_rows), joined_(joined), lines_(lines), settled_(indent) {}

bool RewrapRule::Keeps(std::string_view entry) const {
  if (entry.size() <= static_cast<std::size_t>(kWrapColumn)) return true;
  if (KeepsWithoutResult()) return RewrapEntryKeeps(entry, indent_);
  // No cheaper test covers these rules, so a copy is re-wrapped and dropped.
  Text text(entry);
  return !Apply(text);
}

bool RewrapRule::Apply(Text& entry) const {
  if (entry.Length() <= kWrapColumn) return false;
  if (lines_) {
    Text rewrapped = RewrapEntryLines(entry, indent_, *lines_);
    // A line with no space to cut at can come back unchanged.
    if (rewrapped == entry) return false;
    entry = std::move(rewrapped);
    return true;
  }
  if (all_rows_) {
    Text rewrapped = RewrapEntryAllRows(entry, indent_);
    if (rewrapped == entry) return false;
    entry = std::move(rewrapped);
    return true;
  }
  if (RewrapEntryKeeps(entry, indent_)) return false;
  entry = RewrapEntry(std::move(entry), indent_);
  return true;
}

}  // namespace corvenda
