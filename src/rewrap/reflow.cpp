#include "rewrap/reflow.h"

#include <algorithm>

namespace corvenda {
namespace {

// The last column a row reaches.
int LastColumn(std::string_view row) { return ColumnOf(row, row.size()) - 1; }

// The words of `text`, parted by spaces.
void AddWords(std::string_view text, std::vector<std::string_view>& words) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
}

// Fills rows, each after `prefix`, with the words, as many as fit a row
// and at least one; the first row starts from `first_prefix`.
std::vector<std::string> Flow(std::string first_prefix, const std::string& prefix,
                              std::span<const std::string_view> words, int width) {
  std::vector<std::string> rows;
  std::string row = std::move(first_prefix);
  bool empty_row = true;
  for (const std::string_view word : words) {
    if (!empty_row) {
      std::string longer = row + ' ';
      longer += word;
      if (LastColumn(longer) <= width) {
        row = std::move(longer);
        continue;
      }
      rows.push_back(std::move(row));
      row = prefix;
    }
    row += word;
    empty_row = false;
  }
  rows.push_back(std::move(row));
  return rows;
}

// The first row up to its description, byte for byte; an entry line
// without a description gets its words from the description column on.
std::string FirstPrefix(std::string_view row, const LineReading& first, const Layout& layout) {
  std::string prefix(row.substr(0, first.text));
  if (first.text < row.size()) return prefix;
  prefix.erase(prefix.find_last_not_of(' ') + 1);
  const auto column = static_cast<std::size_t>(std::max(layout.description_column - 1, 0));
  // At least one space parts the name from the words: with the description at column 20, an
  // 11-byte name is filled to 19 bytes, a 25-byte one to 26.
  prefix.resize(std::max(prefix.size() + 1, column), ' ');
  return prefix;
}

}  // namespace

bool LeavesRoomForText(const Layout& layout, int width) {
  const int text_column = layout.continuation.style == ContinuationStyle::kNone
                              ? layout.description_column
                              : std::max(layout.description_column, layout.continuation.text_column);
  return width - text_column + 1 >= kLeastTextColumns;
}

std::string ContinuationPrefix(const Layout& layout) {
  const Continuation& form = layout.continuation;
  const auto spaces = [](int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); };
  switch (form.style) {
    case ContinuationStyle::kSpaces: return spaces(form.text_column - 1);
    case ContinuationStyle::kMarked:
      return spaces(form.mark_column - 1) + form.mark +
             spaces(std::max(form.text_column - form.mark_column - 1, 1));
    case ContinuationStyle::kTabs:
      // Text at column 19 takes 18 / 8 = 2 tabs and 18 % 8 = 2 spaces.
      return std::string(static_cast<std::size_t>((form.text_column - 1) / 8), '\t') +
             spaces((form.text_column - 1) % 8);
    case ContinuationStyle::kOneSpace: return " ";
    default: return spaces(layout.description_column - 1);
  }
}

std::optional<std::vector<std::string>> ReflowEntry(std::span<const std::string_view> rows,
                                                     const LineReading& first,
                                                     const Layout& layout, int width) {
  if (std::none_of(rows.begin(), rows.end(),
                   [&](std::string_view row) { return LastColumn(row) > width; })) {
    return std::nullopt;
  }
  // A date layout's long description is its one-space lines; the line of
  // the entry keeps its short one.
  const bool long_description = layout.continuation.style == ContinuationStyle::kOneSpace;
  std::vector<std::string_view> words;
  if (!long_description) AddWords(rows[0].substr(std::min(first.text, rows[0].size())), words);
  for (const std::string_view row : rows.subspan(1)) {
    AddWords(row.substr(ContinuationTextStart(row, layout.continuation).value_or(0)), words);
  }
  if (words.empty()) return std::nullopt;
  const std::string prefix = ContinuationPrefix(layout);
  std::vector<std::string> flowed;
  if (long_description) {
    flowed = {std::string(rows[0])};
    for (std::string& row : Flow(prefix, prefix, words, width)) flowed.push_back(std::move(row));
  } else {
    flowed = Flow(FirstPrefix(rows[0], first, layout), prefix, words, width);
  }
  // Rows of words too long to move stay as they are.
  if (std::equal(flowed.begin(), flowed.end(), rows.begin(), rows.end())) return std::nullopt;
  return flowed;
}
}  // namespace corvenda
