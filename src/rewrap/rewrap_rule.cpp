#include "rewrap/rewrap_rule.h"

#include <utility>

namespace corvenda {

RewrapRule::RewrapRule(Real indent, bool all_rows)
    : indent_(indent), all_rows_(all_rows), settled_(indent) {}

bool RewrapRule::Keeps(std::string_view entry) const {
  if (entry.size() <= static_cast<std::size_t>(kWrapColumn)) return true;
  if (!all_rows_) return RewrapEntryKeeps(entry, indent_);
  const Text text(entry);
  return RewrapEntryAllRows(text, indent_) == text;
}

bool RewrapRule::Keeps(std::string_view entry, const ByteMask& spaces, std::size_t at) const {
  return all_rows_ ? Keeps(entry) : settled_.Keeps(entry, spaces, at);
}

bool RewrapRule::Apply(Text& entry) const {
  if (entry.Length() <= kWrapColumn) return false;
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
