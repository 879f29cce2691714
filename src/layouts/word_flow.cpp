#include "layouts/word_flow.h"

#include <algorithm>
#include <span>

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

namespace {

// Where each row starts, as the index of its first word, into `starts`:
// as many words as fit and at least one, and a row that `starts_row`
// refuses begun one word earlier, and earlier again; false when the row
// above would be empty.
bool RowStarts(int first_column, int first_end, int prefix_column, int end, const Words& words,
               StartsRow starts_row, std::vector<std::size_t>& starts) {
  // Words without a tab take a column a byte.
  const auto column_after = [&](int last, std::string_view word) {
    return words.tabs ? ColumnAfter(last, word) : last + static_cast<int>(word.size());
  };
  const std::span<const std::string_view> list = words.list;
  starts.clear();
  if (list.empty()) return true;
  starts.push_back(0);
  int column = column_after(first_column, list[0]);
  for (std::size_t k = 1; k < list.size(); ++k) {
    const int longer = column_after(column + 1, list[k]);
    if (longer <= (starts.size() == 1 ? first_end : end)) {
      column = longer;
      continue;
    }
    std::size_t start = k;
    while (starts_row && !starts_row(list.subspan(start))) {
      if (start - 1 == starts.back()) return false;
      --start;
    }
    starts.push_back(start);
    k = start;
    column = column_after(prefix_column, list[k]);
  }
  return true;
}

// The row starts of a flow, kept from flow to flow so that their memory is
// taken once.
std::vector<std::size_t>& StartsBuffer() {
  thread_local std::vector<std::size_t> starts;
  return starts;
}

Rows WriteRows(std::string_view first_prefix, std::string_view prefix, const Words& words,
               std::span<const std::size_t> starts, std::string_view line_end) {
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
  std::size_t next_start = 1;
  for (std::size_t k = 0; k < words.list.size(); ++k) {
    if (next_start < starts.size() && starts[next_start] == k) {
      flush();
      rows.text += line_end;
      rows.text += prefix;
      ++rows.count;
      ++next_start;
      add(words.list[k], false);
      continue;
    }
    add(words.list[k], k != 0);
  }
  flush();
  return rows;
}

}  // namespace

Rows Flow(std::string_view first_prefix, int first_end, std::string_view prefix, int end,
          const Words& words, std::string_view line_end) {
  std::vector<std::size_t>& starts = StartsBuffer();
  RowStarts(LastColumn(first_prefix), first_end, LastColumn(prefix), end, words, nullptr, starts);
  return WriteRows(first_prefix, prefix, words, starts, line_end);
}

std::optional<Rows> FlowWhereRowsMayStart(std::string_view first_prefix, int first_end,
                                          std::string_view prefix, int end, const Words& words,
                                          std::string_view line_end, StartsRow starts_row) {
  std::vector<std::size_t>& starts = StartsBuffer();
  if (!RowStarts(LastColumn(first_prefix), first_end, LastColumn(prefix), end, words, starts_row, starts)) {
    return std::nullopt;
  }
  return WriteRows(first_prefix, prefix, words, starts, line_end);
}

}  // namespace corvenda
