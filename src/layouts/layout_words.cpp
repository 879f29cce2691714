/*
 * Puts a layout that has been read into one line of words: its name, then the number of entries,
 * the description column, the continuation form and the number of other lines, parted by commas.
 * LayoutWords starts from LayoutName, so both call a layout the same. The layout tests compare
 * these strings whole, so they hold the wording fixed.
 */
#include "layouts/layout_words.h"

#include <string_view>

namespace corvenda {
namespace {

std::string_view FieldName(FieldKind kind) {
  switch (kind) {
    case FieldKind::kCounter: return "counter";
    case FieldKind::kSize: return "size";
    case FieldKind::kDate: return "date";
  }
  return {};
}

std::string ContinuationWords(const LayoutContinuation& continuation) {
  const std::string text = "text at column " + std::to_string(continuation.text_column);
  switch (continuation.style) {
    case ContinuationStyle::kNone: return "no continuation lines";
    case ContinuationStyle::kPadded: return "padded";
    case ContinuationStyle::kSpaces: return "continuation spaces, " + text;
    case ContinuationStyle::kMarked:
      return "continuation \"" + std::string(1, continuation.mark) + "\" at column " +
             std::to_string(continuation.mark_column) + " " + text;
    case ContinuationStyle::kTabs: return "continuation tabs, " + text;
    case ContinuationStyle::kOneSpace: return "continuation one space, long descriptions";
  }
  // Each case above returns, so only a value without a case comes here.
  return {};
}

}  // namespace

std::string LayoutName(const Layout& layout) {
  if (layout.quickbbs()) return "QuickBBS";
  // Asked after quickbbs(), so a layout without fields is called continued only when it is not
  // QuickBBS.
  if (layout.fields.empty()) return "continued";
  std::string name;
  for (const Field& field : layout.fields) {
    if (!name.empty()) name += ", ";
    name += FieldName(field.kind);
  }
  return name;
}

std::string LayoutWords(const Layout& layout) {
  std::string words = LayoutName(layout);
  words += " layout, " + Counted(layout.entries, "entry", "entries");
  words += ", description at column " + std::to_string(layout.description_column);
  words += ", " + ContinuationWords(layout.continuation);
  words += ", " + Counted(layout.other_lines, "other line", "other lines");
  return words;
}

}  // namespace corvenda
