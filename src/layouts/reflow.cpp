#include "layouts/reflow.h"

#include <algorithm>

#include "layouts/columns.h"
#include "layouts/word_flow.h"

namespace corvenda {
namespace {

// The first row up to its description, byte for byte; an entry line
// without a description gets its words from the description column on.
std::string FirstPrefix(std::string_view row, const LineReading& first, const Layout& layout) {
  std::string prefix(row.substr(0, first.text));
  if (first.text < row.size()) return prefix;
  prefix.erase(prefix.find_last_not_of(' ') + 1);
  const auto column = static_cast<std::size_t>(std::max(layout.description_column - 1, 0));
  prefix.resize(std::max(prefix.size() + 1, column), ' ');
  return prefix;
}

}  // namespace

int TextColumn(const Layout& layout) {
  return layout.continuation.style == ContinuationStyle::kNone
             ? layout.description_column
             : std::max(layout.description_column, layout.continuation.text_column);
}

bool LeavesRoomForText(const Layout& layout, int width) {
  return width - TextColumn(layout) + 1 >= kLeastTextColumns;
}

std::string ContinuationPrefix(const Layout& layout) {
  const LayoutContinuation& continuation = layout.continuation;
  const auto spaces = [](int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); };
  switch (continuation.style) {
    case ContinuationStyle::kNone:
    case ContinuationStyle::kPadded: return spaces(layout.description_column - 1);
    case ContinuationStyle::kSpaces: return spaces(continuation.text_column - 1);
    case ContinuationStyle::kMarked:
      return spaces(continuation.mark_column - 1) + continuation.mark +
             spaces(std::max(continuation.text_column - continuation.mark_column - 1, 1));
    case ContinuationStyle::kTabs:
      return std::string(static_cast<std::size_t>((continuation.text_column - 1) / kTabStop), '\t') +
             spaces((continuation.text_column - 1) % kTabStop);
    case ContinuationStyle::kOneSpace: return " ";
  }
  return {};
}

std::optional<std::string> ReflowEntry(std::span<const std::string_view> rows, const LineReading& first,
                                       const Layout& layout, int width, std::string_view line_end) {
  // A date layout's long description is its one-space lines; the line of
  // the entry keeps its short one, however long. Where descriptions stand
  // below the entries' lines, a line that holds none stays as it is. The
  // rows that flow are re-flowed only where one of them passes the width.
  const bool keeps_line = layout.continuation.style == ContinuationStyle::kOneSpace ||
                          (layout.descriptions_below && first.text >= rows[0].size());
  const std::span<const std::string_view> flowing = keeps_line ? rows.subspan(1) : rows;
  if (std::none_of(flowing.begin(), flowing.end(),
                   [&](std::string_view row) { return LastColumn(row) > width; })) {
    return std::nullopt;
  }
  Words words;
  if (!keeps_line) AddWords(rows[0].substr(std::min(first.text, rows[0].size())), words);
  for (const std::string_view row : rows.subspan(1)) {
    AddWords(row.substr(ContinuationTextStart(row, layout.continuation).value_or(0)), words);
  }
  if (words.empty()) return std::nullopt;
  const std::string prefix = ContinuationPrefix(layout);
  std::string flowed;
  if (keeps_line) {
    flowed = std::string(rows[0]) + std::string(line_end) +
             Flow(prefix, width, prefix, width, words, line_end).text;
  } else {
    flowed = Flow(FirstPrefix(rows[0], first, layout), width, prefix, width, words, line_end).text;
  }
  // Rows of words too long to move stay as they are.
  std::string stood(rows[0]);
  for (const std::string_view row : rows.subspan(1)) stood += std::string(line_end) + std::string(row);
  if (flowed == stood) return std::nullopt;
  return flowed;
}

}  // namespace corvenda
