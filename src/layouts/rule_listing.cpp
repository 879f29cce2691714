/*
 * Sorts a listing into the rule's own layout, one with fields or one with continuation lines. The
 * number of named lines is the measure for both tests; fields are tried first, and only when they
 * fail is the continuation looked at, in a reading without fields. When neither sign is plain, the
 * kind keeps its default, kQuickBbs.
 */
#include "layouts/rule_listing.h"

#include <algorithm>
#include <cstddef>

#include "layouts/columns.h"
#include "layouts/fields.h"
#include "rewrap/rewrap.h"

namespace corvenda {
namespace {

// Multiplies rather than divides, so nothing is rounded: 5 of 50 passes, 6 of 61 does not (60 <
// 61).
bool OneInTen(long long part, long long whole) { return part * 10 >= whole; }

int NamedLines(std::span<const std::string_view> lines) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), StartsWithName));
}

// A size of digits alone that starts, in every entry carrying it, where
// the rule's descriptions start.
bool IsBareNumberAtDescription(std::span<const std::string_view> lines, const Layout& layout) {
  if (layout.fields.size() != 1 || layout.fields.front().kind != FieldKind::kSize) return false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!layout.lines[k].fields) continue;
    const std::string_view line = lines[k];
    const std::size_t at = SkipSpaces(line, std::min(line.find(' '), line.size()));
    if (ColumnOf(line, at) != kDescriptionColumn) return false;
    for (std::size_t end = at; end < line.size() && line[end] != ' '; ++end) {
      if (!IsDigit(line[end])) return false;
    }
  }
  // Also reached when no line carries fields, so the caller checks the number of carrying lines
  // first.
  return true;
}

bool HasPlainFields(std::span<const std::string_view> lines, const Layout& layout, int named) {
  if (layout.fields.empty()) return false;
  const auto carrying = std::count_if(layout.lines.begin(), layout.lines.end(),
                                      [](const LineReading& reading) { return reading.fields; });
  return carrying >= kLeastEntries &&
         MostOf(static_cast<std::size_t>(carrying), static_cast<std::size_t>(named)) &&
         !IsBareNumberAtDescription(lines, layout);
}

bool Continues(const LayoutContinuation& continuation) {
  switch (continuation.style) {
    case ContinuationStyle::kNone:
    case ContinuationStyle::kPadded: return false;
    case ContinuationStyle::kSpaces:
    case ContinuationStyle::kMarked:
    case ContinuationStyle::kTabs:
    case ContinuationStyle::kOneSpace: return true;
  }
  return false;
}

bool HasPlainContinuation(const Layout& layout, int named) {
  if (!Continues(layout.continuation)) return false;
  int continued = 0;
  // Writing k + 1 < size keeps an empty listing from wrapping below zero. An entry counts once
  // however many lines continue it, since only the line right after it is looked at.
  for (std::size_t k = 0; k + 1 < layout.lines.size(); ++k) {
    continued += layout.lines[k].role == LineRole::kEntry &&
                 layout.lines[k + 1].role == LineRole::kContinuation;
  }
  return continued >= kLeastEntries && OneInTen(continued, named);
}



}  // namespace

RuleReading ReadForRule(std::span<const std::string_view> lines) {
  const int named = NamedLines(lines);
  RuleReading reading;
  reading.layout = ReadLayout(lines);
  if (HasPlainFields(lines, reading.layout, named)) {
    reading.kind = RuleLayout::kFields;
    return reading;
  }
  // Fields that failed the test must not shape the continuation, so the lines are read again
  // without them.
  if (!reading.layout.fields.empty()) reading.layout = ReadLayoutWithoutFields(lines);
  if (HasPlainContinuation(reading.layout, named)) reading.kind = RuleLayout::kContinued;
  return reading;
}


}  // namespace corvenda
