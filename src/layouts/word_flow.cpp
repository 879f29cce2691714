#include "layouts/word_flow.h"

#include <algorithm>

#include "layouts/columns.h"

namespace corvenda {

namespace {

// The last column a row reaches once `bytes` follow it, from the last
// column it reaches now.
int ColumnAfter(int last, std::string_view bytes) {
  for (const char byte : bytes) last = byte == '\t' ? AfterTab(last + 1) - 1 : last + 1;
  return last;
}

}  // namespace

void AddWords(std::string_view text, Words& words) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.list.push_back(text.substr(at, end - at));
    at = end;
  }
  words.tabs = words.tabs || text.find('\t') != std::string_view::npos;
}

Rows Flow(std::string_view first_prefix, int first_end, std::string_view prefix, int end,
          const Words& words, std::string_view line_end, bool (*starts_row)(std::string_view)) {
  // Words without a tab take a column a byte.
  const auto column_after = [&](int last, std::string_view word) {
    return words.tabs ? ColumnAfter(last, word) : last + static_cast<int>(word.size());
  };
  Rows rows;
  rows.text.reserve(first_prefix.size() + 2 * words.list.size() * 6);
  rows.text = first_prefix;
  rows.count = 1;
  // Words that stand one space apart in the listing, as most do, are
  // copied a stretch at a time.
  const char* stretch = nullptr;
  const char* stretch_end = nullptr;
  const auto flush = [&] {
    if (stretch) rows.text.append(stretch, static_cast<std::size_t>(stretch_end - stretch));
    stretch = nullptr;
  };
  const auto add = [&](std::string_view word, bool after_space) {
    if (stretch && after_space && stretch_end + 1 == word.data() && *stretch_end == ' ') {
      stretch_end = word.data() + word.size();
      return;
    }
    flush();
    if (after_space) rows.text += ' ';
    stretch = word.data();
    stretch_end = word.data() + word.size();
  };
  int column = LastColumn(first_prefix);
  const int prefix_column = LastColumn(prefix);
  bool empty_row = true;
  for (const std::string_view word : words.list) {
    if (!empty_row) {
      const int longer = column_after(column + 1, word);
      const int limit = rows.count == 1 ? first_end : end;
      if (longer <= limit || (starts_row && !starts_row(word))) {
        add(word, true);
        column = longer;
        continue;
      }
      flush();
      rows.text += line_end;
      rows.text += prefix;
      ++rows.count;
      column = prefix_column;
    }
    add(word, false);
    column = column_after(column, word);
    empty_row = false;
  }
  flush();
  return rows;
}

}  // namespace corvenda
