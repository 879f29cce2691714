#include "rewrap/board_forms.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace corvenda {
namespace {

// Mystic's import keeps 50 characters of each description line, which it
// reads from column 14; it takes at most 99 of them.
constexpr std::size_t kMysticText = 50;
constexpr std::size_t kMysticRows = 99;
// Synchronet's summary: 58 characters, from column 14 to 71.
constexpr int kSynchronetSummaryEnd = 71;
// Maximus reads 1,024 bytes of a line; the boards show 12 of a name.
constexpr std::size_t kMaximusLine = 1024;
constexpr std::size_t kShownName = 12;

std::string_view TrimTrailing(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return TrimTrailing(text);
}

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

std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(' ')); }

// The entry's line without what the padding of the default rule and of
// --all-rows put in: a run of spaces with a space past column 60 is one
// space, wherever the run starts.
std::string WithoutPadding(std::string_view line) {
  constexpr std::size_t kLastKept = 60;
  std::string out;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] != ' ') {
      out += line[at++];
      continue;
    }
    const std::size_t end = std::min(line.find_first_not_of(' ', at), line.size());
    out.append(end > kLastKept ? 1 : end - at, ' ');
    at = end;
  }
  return out;
}

// The description of an entry as one text, its rows joined by one space:
// the long one of a date layout's one-space lines where there is one.
struct Description {
  std::string head;  // the name and fields, byte for byte
  std::string text;
};

Description DescriptionOf(std::span<const std::string_view> rows, const LineReading& first,
                          const Layout& layout) {
  const std::string_view line = rows[0];
  const std::size_t start = std::min(first.text, line.size());
  Description description{std::string(line.substr(0, start)), {}};
  const bool long_one = layout.continuation.style == ContinuationStyle::kOneSpace && rows.size() > 1;
  if (!long_one) {
    // Columns count on the whole line, so the padding is found there.
    const std::string unpadded = WithoutPadding(line);
    description.text = std::string(TrimTrailing(std::string_view(unpadded).substr(
        std::min(WithoutPadding(line.substr(0, start)).size(), unpadded.size()))));
  }
  for (const std::string_view row : rows.subspan(1)) {
    const std::string_view text =
        Trim(row.substr(ContinuationTextStart(row, layout.continuation).value_or(0)));
    if (text.empty()) continue;
    if (!description.text.empty()) description.text += ' ';
    description.text += text;
  }
  return description;
}

std::vector<std::string_view> WordsOf(const std::string& text) {
  std::vector<std::string_view> words;
  AddWords(text, words);
  return words;
}

int LastColumn(std::string_view row) { return ColumnOf(row, row.size()) - 1; }

// Fills rows with the words: the first after `first_prefix` up to
// `first_end`, the others after `prefix` up to `end`, as many words as fit
// and at least one. `starts_row` says whether a word may start a row; one
// that may not ends the row above instead.
std::vector<std::string> Flow(const std::string& first_prefix, int first_end, const std::string& prefix,
                              int end, const std::vector<std::string_view>& words,
                              bool (*starts_row)(std::string_view) = nullptr) {
  std::vector<std::string> rows;
  std::string row = first_prefix;
  bool empty_row = true;
  for (const std::string_view word : words) {
    if (!empty_row) {
      std::string longer = row + ' ';
      longer += word;
      const int limit = rows.empty() ? first_end : end;
      if (LastColumn(longer) <= limit || (starts_row && !starts_row(word))) {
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

bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Synchronet's pattern for a continuation line takes every character
// before the first word character into the mark.
bool StartsSynchronetRow(std::string_view word) { return IsWordByte(word.front()); }

std::string Padded(std::string_view name, std::size_t column) {
  std::string head(name);
  head.resize(std::max(head.size() + 1, column - 1), ' ');
  return head;
}

FormedLines Refused(std::string reason) { return {std::nullopt, std::move(reason)}; }

std::string NameTooLong(std::string_view name, const char* board) {
  return "a name of " + std::to_string(name.size()) + " bytes, longer than " + board + "'s import reads";
}

FormedLines Synchronet(std::string_view name, const std::vector<std::string_view>& words, int width) {
  if (name.size() > kShownName) return Refused(NameTooLong(name, "synchronet"));
  const auto in_name = [](char c) {
    return IsWordByte(c) || c == '-' || c == '!' || c == '#' || c == '.';
  };
  if (!IsWordByte(name.front()) || !std::all_of(name.begin(), name.end(), in_name)) {
    return Refused("a name that synchronet's import reads otherwise");
  }
  if (words.empty()) return Refused("no description, which synchronet's import cannot take");
  return {Flow(Padded(name, 14), kSynchronetSummaryEnd, std::string(12, ' ') + "| ", width, words,
               StartsSynchronetRow),
          {}};
}

FormedLines Mystic(std::string_view name, const std::vector<std::string_view>& words, int width) {
  // A bare name would be read as its own description; a space after it
  // gives none.
  if (words.empty()) return {std::vector<std::string>{std::string(name) + ' '}, {}};
  for (const std::string_view word : words) {
    if (word.size() > kMysticText) {
      return Refused("a word of " + std::to_string(word.size()) + " characters, longer than the " +
                     std::to_string(kMysticText) + " mystic's import keeps of a line");
    }
  }
  const int end = std::min(width, 13 + static_cast<int>(kMysticText));
  std::vector<std::string> rows = Flow(Padded(name, 14), end, std::string(13, ' '), end, words);
  if (rows.size() > kMysticRows) {
    return Refused(std::to_string(rows.size()) + " description lines, more than the " +
                   std::to_string(kMysticRows) + " mystic's import takes");
  }
  return {std::move(rows), {}};
}

FormedLines Enigma(std::string_view name, const std::string& text,
                   const std::vector<std::string_view>& words, int width) {
  if (name.size() > kShownName) return Refused(NameTooLong(name, "enigma"));
  if (words.empty()) return Refused("no description, which enigma's import cannot take");
  for (const char* dropped : {"No description available", "No ID File Found For This Archive File."}) {
    if (text.starts_with(dropped)) return Refused("a description that enigma's import drops");
  }
  return {Flow(Padded(name, 15) + "[0]  ", width, std::string(31, ' ') + "| ", width, words), {}};
}

// A line that begins with a space or a "-" is a comment as it stands; any
// other gets a space before it.
std::string MaximusComment(std::string_view line) {
  if (!line.empty() && (line.front() == ' ' || line.front() == '-')) return std::string(line);
  return ' ' + std::string(line);
}

FormedLines Maximus(std::string_view line, const Description& description, std::string_view name) {
  // Shown as it stands, as the comment the import takes it for.
  const auto first = static_cast<unsigned char>(name.front());
  if (first < ' ' || first >= 127 || name.front() == '-') return {std::vector<std::string>{std::string(line)}, {}};
  if (name.size() > kShownName) return Refused(NameTooLong(name, "maximus"));
  if (description.text.starts_with('/')) {
    return Refused("a description starting with \"/\", which maximus's import takes for flags");
  }
  std::string one_line = description.head + description.text;
  if (one_line.size() > kMaximusLine) {
    return Refused("a line of " + std::to_string(one_line.size()) +
                   " bytes, longer than maximus's import reads");
  }
  return {std::vector<std::string>{std::move(one_line)}, {}};
}

}  // namespace

std::optional<BoardForm> BoardFormNamed(std::string_view name) {
  std::string lower;
  for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const BoardForm form : {BoardForm::kSynchronet, BoardForm::kMystic, BoardForm::kEnigma,
                               BoardForm::kMaximus}) {
    if (lower == BoardFormName(form)) return form;
  }
  return std::nullopt;
}

std::string_view BoardFormName(BoardForm form) {
  switch (form) {
    case BoardForm::kSynchronet: return "synchronet";
    case BoardForm::kMystic: return "mystic";
    case BoardForm::kEnigma: return "enigma";
    case BoardForm::kMaximus: return "maximus";
    default: return "unwrap";
  }
}

bool FormHasRows(BoardForm form) {
  return form == BoardForm::kSynchronet || form == BoardForm::kMystic || form == BoardForm::kEnigma;
}

int FormWidth(BoardForm form, int width) {
  return form == BoardForm::kMystic ? std::min(width, 13 + static_cast<int>(kMysticText)) : width;
}

std::optional<Layout> OwnLayout(BoardForm form) {
  Layout layout;
  switch (form) {
    case BoardForm::kSynchronet:
      layout.continuation = {ContinuationStyle::kMarked, '|', 13, 15};
      return layout;
    case BoardForm::kMystic:
      layout.continuation = {ContinuationStyle::kSpaces, 0, 0, 14};
      return layout;
    case BoardForm::kEnigma:
      layout.fields = {{FieldKind::kCounter, 15}};
      layout.description_column = 20;
      layout.continuation = {ContinuationStyle::kMarked, '|', 32, 34};
      return layout;
    default:
      return std::nullopt;
  }
}

FormedLines WriteInForm(BoardForm form, std::span<const std::string_view> rows,
                        const LineReading& first, const Layout& layout, int width) {
  if (first.role != LineRole::kEntry) {
    if (form == BoardForm::kUnwrap) return {std::vector<std::string>{std::string(rows[0])}, {}};
    if (form == BoardForm::kMaximus) return {std::vector<std::string>{MaximusComment(rows[0])}, {}};
    return {};
  }
  const Description description = DescriptionOf(rows, first, layout);
  const std::string_view name = NameOf(rows[0]);
  switch (form) {
    case BoardForm::kSynchronet: return Synchronet(name, WordsOf(description.text), width);
    case BoardForm::kMystic: return Mystic(name, WordsOf(description.text), width);
    case BoardForm::kEnigma: return Enigma(name, description.text, WordsOf(description.text), width);
    case BoardForm::kMaximus: return Maximus(rows[0], description, name);
    default: break;
  }
  // Unwrapped: an entry without a description stays as it stands.
  if (description.text.empty() && rows.size() == 1) return {std::vector<std::string>{std::string(rows[0])}, {}};
  std::string head = description.head;
  if (description.text.empty()) head = std::string(TrimTrailing(head));
  if (!head.empty() && head.back() != ' ' && !description.text.empty()) head += ' ';
  return {std::vector<std::string>{head + description.text}, {}};
}

}  // namespace corvenda
