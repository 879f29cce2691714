#include "layouts/word_flow.h"

#include <algorithm>
#include <span>

#include "base/byte_scan.h"
#include "base/text.h"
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

// Writes rows of words into one text. Words that stand one space apart in
// the listing, as most do, are copied a stretch at a time.
class RowWriter {
 public:
  RowWriter(std::string_view first_prefix, std::size_t words) {
    rows_.text.reserve(first_prefix.size() + 2 * words * 6);
    rows_.text = first_prefix;
    rows_.count = 1;
  }
  void Add(std::string_view word, bool after_space) {
    if (stretch_ && after_space && stretch_end_ + 1 == word.data() && *stretch_end_ == ' ') {
      stretch_end_ = word.data() + word.size();
      return;
    }
    Flush();
    if (after_space) rows_.text += ' ';
    stretch_ = word.data();
    stretch_end_ = word.data() + word.size();
  }
  void NewRow(std::string_view line_end, std::string_view prefix) {
    Flush();
    rows_.text += line_end;
    rows_.text += prefix;
    ++rows_.count;
  }
  Rows Done() {
    Flush();
    return std::move(rows_);
  }

 private:
  void Flush() {
    if (stretch_) rows_.text.append(stretch_, static_cast<std::size_t>(stretch_end_ - stretch_));
    stretch_ = nullptr;
  }

  Rows rows_;
  const char* stretch_ = nullptr;
  const char* stretch_end_ = nullptr;
};

Rows WriteRows(std::string_view first_prefix, std::string_view prefix, const Words& words,
               std::span<const std::size_t> starts, std::string_view line_end) {
  RowWriter writer(first_prefix, words.list.size());
  std::size_t next_start = 1;
  for (std::size_t k = 0; k < words.list.size(); ++k) {
    const bool row_starts = next_start < starts.size() && starts[next_start] == k;
    if (row_starts) {
      writer.NewRow(line_end, prefix);
      ++next_start;
    }
    writer.Add(words.list[k], k != 0 && !row_starts);
  }
  return writer.Done();
}

}  // namespace

// One pass: where nothing keeps a word from starting a row, each row
// ends where the next word does not fit.
Rows Flow(std::string_view first_prefix, int first_end, std::string_view prefix, int end,
          const Words& words, std::string_view line_end) {
  const auto column_after = [&](int last, std::string_view word) {
    return words.tabs ? ColumnAfter(last, word) : last + static_cast<int>(word.size());
  };
  RowWriter writer(first_prefix, words.list.size());
  int column = LastColumn(first_prefix);
  const int prefix_column = LastColumn(prefix);
  int limit = first_end;
  for (std::size_t k = 0; k < words.list.size(); ++k) {
    const std::string_view word = words.list[k];
    if (k != 0) {
      const int longer = column_after(column + 1, word);
      if (longer <= limit) {
        writer.Add(word, true);
        column = longer;
        continue;
      }
      writer.NewRow(line_end, prefix);
      column = prefix_column;
      limit = end;
    }
    writer.Add(word, false);
    column = column_after(column, word);
  }
  return writer.Done();
}

namespace {

// Flow's rows, made text after text. A text whose words stand one space
// apart and hold no tab (most do) goes into a row a stretch at a time:
// the room a row leaves ends inside a word or just after one, and the
// space before that word ends what fits. Any other text goes word by word,
// as Flow takes its words.
class TextFlow {
 public:
  TextFlow(std::string_view first_prefix, int first_end, std::string_view prefix, int end,
           std::span<const std::string_view> texts, std::string_view line_end, StartsRow starts_row,
           PlainStart plain_start, std::size_t bytes, std::string spare)
      : texts_(texts),
        row_break_(RowBreak(line_end, prefix)),
        column_(LastColumn(first_prefix)),
        prefix_column_(LastColumn(prefix)),
        limit_(first_end),
        end_(end),
        starts_row_(starts_row),
        plain_start_(plain_start) {
    // The text's bytes, and a line end and a prefix for each row they may
    // take.
    const auto row_text = static_cast<std::size_t>(std::max(end - prefix_column_, 8));
    flowed_.rows.text = std::move(spare);
    flowed_.rows.text.clear();
    flowed_.rows.text.reserve(first_prefix.size() + bytes + (bytes / row_text + 2) * row_break_.size());
    flowed_.rows.text = first_prefix;
    flowed_.rows.count = 1;
  }

  // Adds the words of texts[index].
  void Add(std::size_t index) {
    std::string_view text = texts_[index];
    const std::size_t first = SkipSpaces(text, 0);
    if (first == text.size()) return;
    text = WithoutTrailingSpaces(text.substr(first));
    index_ = index;
    current_ = text;
    const char* const end = text.data() + text.size();
    if (FindPairOfOr(text.data(), end, ' ', '\t') != end) {
      AddWordByWord(text);
    } else {
      AddStretches(text);
    }
  }

  FlowedTexts Done() { return std::move(flowed_); }

 private:
  std::string& out() { return flowed_.rows.text; }

  // The line end and the prefix, in one buffer kept from flow to flow.
  static std::string_view RowBreak(std::string_view line_end, std::string_view prefix) {
    thread_local std::string row_break;
    row_break = line_end;
    row_break += prefix;
    return row_break;
  }

  // A row that begins at `start`, a byte of the text in hand.
  void NewRow(const char* start) {
    out() += row_break_;
    ++flowed_.rows.count;
    column_ = prefix_column_;
    limit_ = end_;
    row_has_word_ = false;
    if (starts_row_ && !flowed_.refused_start &&
        !(plain_start_ && plain_start_(current_.substr(static_cast<std::size_t>(start - current_.data())))) &&
        !starts_row_(WordsFrom(start))) {
      flowed_.refused_start = true;
    }
  }

  // The words from `start` on, to the description's end.
  std::span<const std::string_view> WordsFrom(const char* start) {
    thread_local Words words;
    words.list.clear();
    AddWords(current_.substr(static_cast<std::size_t>(start - current_.data())), words);
    for (const std::string_view text : texts_.subspan(index_ + 1)) AddWords(text, words);
    return words.list;
  }

  // Words one space apart, without a tab, the first and last bytes no space.
  void AddStretches(std::string_view text) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0;
    for (;;) {
      const int space = row_has_word_ ? 1 : 0;
      // The bytes after the space that the row has room for.
      const long room = static_cast<long>(limit_) - column_ - space;
      if (room >= static_cast<long>(size - at)) {
        Append(space, bytes + at, size - at);
        return;
      }
      std::size_t fits = at;
      if (room > 0) {
        const std::size_t stop = at + static_cast<std::size_t>(room);
        if (bytes[stop] == ' ') {
          fits = stop;
        } else {
          for (std::size_t k = stop; k > at; --k) {
            if (bytes[k - 1] == ' ') {
              fits = k - 1;
              break;
            }
          }
        }
      }
      if (fits > at) {
        Append(space, bytes + at, fits - at);
        at = fits + 1;
        NewRow(bytes + at);
        continue;
      }
      if (row_has_word_) {
        NewRow(bytes + at);
        continue;
      }
      // A row's first word, longer than the row: it stands alone, whole.
      const std::size_t word_end = std::min(text.find(' ', at), size);
      Append(0, bytes + at, word_end - at);
      flowed_.overflowed = true;
      if (word_end == size) return;
      at = word_end + 1;
    }
  }

  // After the text's first byte the space before the bytes is the text's.
  void Append(int space, const char* bytes, std::size_t count) {
    if (space && bytes != current_.data()) {
      out().append(bytes - 1, count + 1);
    } else {
      if (space) out() += ' ';
      out().append(bytes, count);
    }
    column_ += space + static_cast<int>(count);
    row_has_word_ = true;
  }

  // As Flow takes words, a tab counting to the next multiple of 8.
  void AddWordByWord(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
      if (text[at] == ' ') {
        ++at;
        continue;
      }
      const std::size_t word_end = std::min(text.find(' ', at), text.size());
      AddWord(text.substr(at, word_end - at));
      at = word_end;
    }
  }

  void AddWord(std::string_view word) {
    if (row_has_word_) {
      const int longer = ColumnAfter(column_ + 1, word);
      if (longer <= limit_) {
        out() += ' ';
        out() += word;
        column_ = longer;
        return;
      }
      NewRow(word.data());
    }
    out() += word;
    column_ = ColumnAfter(column_, word);
    row_has_word_ = true;
    if (column_ > limit_) flowed_.overflowed = true;
  }

  std::span<const std::string_view> texts_;
  // The text whose words are being added, without spaces at either end.
  std::size_t index_ = 0;
  std::string_view current_;
  std::string_view row_break_;
  int column_, prefix_column_, limit_, end_;
  StartsRow starts_row_;
  PlainStart plain_start_;
  bool row_has_word_ = false;
  FlowedTexts flowed_;
};

}  // namespace

FlowedTexts FlowTexts(std::string_view first_prefix, int first_end, std::string_view prefix, int end,
                      std::span<const std::string_view> texts, std::string_view line_end,
                      StartsRow starts_row, PlainStart plain_start, std::string spare) {
  std::size_t bytes = 0;
  for (const std::string_view text : texts) bytes += text.size() + 1;
  TextFlow flow(first_prefix, first_end, prefix, end, texts, line_end, starts_row, plain_start, bytes,
                std::move(spare));
  for (std::size_t k = 0; k < texts.size(); ++k) flow.Add(k);
  return flow.Done();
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
