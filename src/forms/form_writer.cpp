#include "forms/form_writer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/byte_scan.h"
#include "layouts/columns.h"
#include "layouts/reflow.h"
#include "layouts/word_flow.h"
#include "rewrap/rewrap.h"

namespace corvenda {
namespace {

// Mystic's import takes at most 99 description lines.
constexpr std::size_t kMysticRows = 99;
// Maximus reads 1,024 bytes of a line; the boards show 12 of a name.
constexpr std::size_t kMaximusLine = 1024;
constexpr std::size_t kShownName = 12;

// Without the blanks at its end, but one after an LF: among CR line ends a
// line that ends in an LF is read back with the line end after it as bytes
// of its own, and the next line with them.
std::string_view TrimTrailing(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  if (end > 0 && end < text.size() && text[end - 1] == '\n') ++end;
  return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return TrimTrailing(text);
}

std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(' ')); }

// Appends the entry's line from byte `from` on, without what the padding of the
// default rule and of --all-rows put in: a run of spaces with a space past
// column 60 is one space, wherever the run starts.
void AppendWithoutPadding(std::string_view line, std::size_t from, std::string& out) {
  constexpr auto kLastKept = static_cast<std::size_t>(kWrapColumn);
  // A single space stays what it is: only runs of two or more can change.
  const char* const end = line.data() + line.size();
  const auto next_run = [&](std::size_t after) {
    return static_cast<std::size_t>(FindPairOf(line.data() + after, end, ' ') - line.data());
  };
  std::size_t at = from;
  for (std::size_t run = next_run(at); run != line.size(); run = next_run(at)) {
    out.append(line.substr(at, run - at));
    std::size_t end_of_run = run + 2;
    while (end_of_run < line.size() && line[end_of_run] == ' ') ++end_of_run;
    out.append(end_of_run > kLastKept ? 1 : end_of_run - run, ' ');
    at = end_of_run;
  }
  out.append(line.substr(at));
}

// Where an entry's description is on its lines: from its first line's
// description on, then each continuation line's text; the long one alone
// of a date layout's one-space lines where there is one.
struct DescriptionRows {
  std::string_view head;  // the name and fields, byte for byte
  std::string_view first;
  std::span<const std::string_view> rest;
  // The first, then the rest.
  std::span<const std::string_view> texts;
};

DescriptionRows DescriptionOf(std::span<const std::string_view> rows,
                              std::span<const LineReading> readings, const Layout& layout) {
  const std::string_view line = rows[0];
  const std::size_t start = std::min(readings[0].text, line.size());
  DescriptionRows description{line.substr(0, start), {}, {}, {}};
  const bool long_one = layout.continuation.style == ContinuationStyle::kOneSpace && rows.size() > 1;
  if (!long_one) description.first = line.substr(start);
  // Kept from entry to entry, so that their memory is taken once.
  thread_local std::vector<std::string_view> texts;
  texts.clear();
  texts.push_back(description.first);
  // The reader found where each continuation line's text starts.
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::string_view text = Trim(rows[k].substr(std::min(readings[k].text, rows[k].size())));
    if (!text.empty()) texts.push_back(text);
  }
  description.texts = texts;
  description.rest = description.texts.subspan(1);
  return description;
}

// Whether the description holds no word: its rows after the first hold
// one each, trimmed as they are.
bool HoldsNoWord(const DescriptionRows& description) {
  return description.rest.empty() && description.first.find_first_not_of(' ') == std::string_view::npos;
}

// The description's first word, of one that holds any.
std::string_view FirstWordOf(const DescriptionRows& description) {
  for (const std::string_view text : description.texts) {
    const std::size_t start = SkipSpaces(text, 0);
    if (start < text.size()) return text.substr(start, text.find(' ', start) - start);
  }
  return {};
}

// The entry on one line, as --unwrap and Maximus write it: the name and
// fields as they stand, a space where they end without one, the rows of the
// description joined by one space; then every run of spaces past column 60
// of that line one space, as a second run would make it. Nothing after the
// name and fields for an entry without a description.
struct OneLineEntry {
  std::string line;
  // Where its description starts.
  std::size_t text = 0;
};

OneLineEntry OneLineOf(const DescriptionRows& description, std::string spare) {
  const std::string_view head = description.head;
  const std::string_view first = TrimTrailing(description.first);
  OneLineEntry entry;
  entry.line = std::move(spare);
  if (first.empty() && description.rest.empty()) {
    entry.line.assign(TrimTrailing(head));
    entry.text = entry.line.size();
    return entry;
  }
  // An entry of one row is its line as it stands, up to its last word;
  // the rows of another are joined in a buffer kept from entry to entry.
  thread_local std::string joined;
  std::string_view line(head.data(), head.size() + first.size());
  if (!description.rest.empty()) {
    joined = line;
    for (const std::string_view row : description.rest) {
      if (joined.back() != ' ') joined += ' ';
      joined += row;
    }
    line = joined;
  }
  entry.text = std::min(line.find_first_not_of(' ', head.size()), line.size());
  entry.line.clear();
  entry.line.reserve(line.size());
  entry.line = head;
  AppendWithoutPadding(line, head.size(), entry.line);
  entry.line.erase(TrimTrailing(entry.line).size());
  return entry;
}

// The words of the description, kept from entry to entry so that their
// memory is taken once.
const Words& WordsOf(const DescriptionRows& description) {
  thread_local Words words;
  words.list.clear();
  words.tabs = false;
  AddWords(description.first, words);
  for (const std::string_view row : description.rest) AddWords(row, words);
  return words;
}

FormedLines Formed(Rows rows) { return {std::move(rows.text), rows.count, {}}; }
FormedLines OneLine(std::string line) { return {std::move(line), 1, {}}; }

// A letter, a digit or "_" of ASCII: what the import's patterns take for \w.
bool IsWordByte(char c) {
  const auto lower = static_cast<unsigned char>(c | 0x20);
  return (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether a row of `text` begins with a word byte before any bar or blank:
// then nothing that follows makes it begin as a continuation mark.
bool StartsWithWordByte(std::string_view text) {
  for (const char c : text) {
    if (IsWordByte(c)) return true;
    if (c == '|' || c == ' ' || c == '\t') return false;
  }
  return false;
}

// Synchronet's pattern for a continuation line (\W+\|\s+(.*)) takes the
// characters before a later "|" into the mark when non-word characters
// and white space alone lead to it: a row must not begin so.
bool StartsSynchronetRow(std::span<const std::string_view> words) {
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string_view word = words[k];
    for (std::size_t at = 0; at < word.size(); ++at) {
      if (IsWordByte(word[at])) return true;
      // White space follows the bar: within the word (a tab), or the space
      // before the next word.
      const bool space_after = at + 1 < word.size() ? word[at + 1] == '\t' : k + 1 < words.size();
      if (word[at] == '|' && space_after) return false;
    }
  }
  return true;
}

// A form's fields are those of a file no one has downloaded yet: its
// counter at zero. No form has other fields.
std::string_view NewFileField(FieldKind kind) {
  switch (kind) {
    case FieldKind::kCounter: return "[0]";
    case FieldKind::kSize:
    case FieldKind::kDate: break;
  }
  return {};
}

// Spaces up to column `column`, and at least one.
void PadTo(std::string& row, int column) {
  row.resize(std::max(row.size() + 1, static_cast<std::size_t>(column - 1)), ' ');
}

// The first row up to its description: the name, the form's fields as a
// new file has them, spaces up to its description column.
// Made in a buffer kept from entry to entry.
const std::string& FirstRowHead(std::string_view name, const Layout& layout) {
  thread_local std::string head;
  head = name;
  for (const Field& field : layout.fields) {
    PadTo(head, field.column);
    head += NewFileField(field.kind);
  }
  PadTo(head, layout.description_column);
  return head;
}

// Flows the description into the form's rows; `starts_row` and
// `plain_start` as FlowTexts takes them.
FlowedTexts FlowInShape(std::string_view name, const FormShape& shape, const DescriptionRows& description,
                        int width, std::string_view line_end, std::string spare,
                        StartsRow starts_row = nullptr, PlainStart plain_start = nullptr) {
  return FlowTexts(FirstRowHead(name, shape.layout), FormSummaryEnd(shape, width), shape.row_prefix,
                   FormRowEnd(shape, width), description.texts, line_end, starts_row, plain_start,
                   std::move(spare));
}

FormedLines Refused(std::string reason) { return {std::nullopt, 0, std::move(reason)}; }

std::string NameTooLong(std::string_view name, const char* board) {
  return "a name of " + std::to_string(name.size()) + " bytes, longer than " + board + "'s import reads";
}

FormedLines Synchronet(std::string_view name, const DescriptionRows& description, int width,
                       std::string_view line_end, std::string spare) {
  if (name.size() > kShownName) return Refused(NameTooLong(name, "synchronet"));
  const auto in_name = [](char c) {
    return IsWordByte(c) || c == '-' || c == '!' || c == '#' || c == '.';
  };
  if (!IsWordByte(name.front()) || !std::all_of(name.begin(), name.end(), in_name)) {
    return Refused("a name that synchronet's import reads otherwise");
  }
  const FormShape& shape = *ShapeOf(Board::kSynchronet);
  // The import reads a name and spaces as an entry without a description.
  if (HoldsNoWord(description)) return OneLine(FirstRowHead(name, shape.layout));
  const std::size_t first_word = FirstWordOf(description).size();
  if (first_word > static_cast<std::size_t>(shape.summary)) {
    return Refused("a first word of " + std::to_string(first_word) + " characters, longer than the " +
                   std::to_string(shape.summary) + " of synchronet's summary");
  }
  // A row whose first word has a letter, a digit or "_" before any bar may
  // begin there; only where one does not are its words asked, and only
  // where a row may not begin where it does are the rows made again, word
  // by word.
  FlowedTexts flowed =
      FlowInShape(name, shape, description, width, line_end, std::move(spare), StartsSynchronetRow,
                  StartsWithWordByte);
  if (!flowed.refused_start) return Formed(std::move(flowed.rows));
  std::optional<Rows> rows = FlowWhereRowsMayStart(
      FirstRowHead(name, shape.layout), FormSummaryEnd(shape, width), shape.row_prefix,
      FormRowEnd(shape, width), WordsOf(description), line_end, StartsSynchronetRow);
  if (!rows) return Refused("a row that synchronet's import would read with words missing");
  return Formed(std::move(*rows));
}

FormedLines Mystic(std::string_view name, const DescriptionRows& description, int width,
                   std::string_view line_end, std::string spare) {
  // A bare name would be read as its own description; a space after it
  // gives none.
  if (HoldsNoWord(description)) return OneLine(std::string(name) + ' ');
  const FormShape& shape = *ShapeOf(Board::kMystic);
  const std::string& head = FirstRowHead(name, shape.layout);
  // Where no row leaves a word more room than the import keeps of a line,
  // a longer word passes its row's end: only then are the words asked.
  const auto row_text = static_cast<std::size_t>(shape.row_text);
  const int room = std::max(FormSummaryEnd(shape, width) - LastColumn(head),
                            FormRowEnd(shape, width) - LastColumn(shape.row_prefix));
  FlowedTexts flowed = FlowTexts(head, FormSummaryEnd(shape, width), shape.row_prefix, FormRowEnd(shape, width),
                                 description.texts, line_end, nullptr, nullptr, std::move(spare));
  if (flowed.overflowed || room > shape.row_text) {
    for (const std::string_view word : WordsOf(description).list) {
      if (word.size() > row_text) {
        return Refused("a word of " + std::to_string(word.size()) + " characters, longer than the " +
                       std::to_string(row_text) + " mystic's import keeps of a line");
      }
    }
  }
  Rows& rows = flowed.rows;
  if (rows.count > kMysticRows) {
    return Refused(std::to_string(rows.count) + " description lines, more than the " +
                   std::to_string(kMysticRows) + " mystic's import takes");
  }
  return Formed(std::move(rows));
}

// The import shows no description for the two it knows to mean none
// ("No description available", "No ID File Found For This Archive
// File."): written as they stand, they say what they mean.
FormedLines Enigma(std::string_view name, const DescriptionRows& description, int width,
                   std::string_view line_end, std::string spare) {
  if (name.size() > kShownName) return Refused(NameTooLong(name, "enigma"));
  if (HoldsNoWord(description)) return Refused("no description, which enigma's import cannot take");
  return Formed(FlowInShape(name, *ShapeOf(Board::kEnigma), description, width, line_end, std::move(spare)).rows);
}

// A line that begins with a space or a "-" is a comment as it stands; any
// other gets a space before it.
std::string MaximusComment(std::string_view line) {
  if (!line.empty() && (line.front() == ' ' || line.front() == '-')) return std::string(line);
  return ' ' + std::string(line);
}

FormedLines Maximus(std::string_view line, const DescriptionRows& description, std::string_view name,
                    std::string spare) {
  // Shown as it stands, as the comment the import takes it for.
  const auto first = static_cast<unsigned char>(name.front());
  if (first < ' ' || first >= 127 || name.front() == '-') return OneLine(std::string(line));
  if (name.size() > kShownName) return Refused(NameTooLong(name, "maximus"));
  OneLineEntry one_line = OneLineOf(description, std::move(spare));
  if (std::string_view(one_line.line).substr(one_line.text).starts_with('/')) {
    return Refused("a description starting with \"/\", which maximus's import takes for flags");
  }
  if (one_line.line.size() > kMaximusLine) {
    return Refused("a line of " + std::to_string(one_line.line.size()) +
                   " bytes, longer than maximus's import reads");
  }
  return OneLine(std::move(one_line.line));
}

// Unwrapped: an entry of one line without a description stays as it stands.
FormedLines Unwrapped(std::span<const std::string_view> rows, const DescriptionRows& description,
                      std::string spare) {
  OneLineEntry one_line = OneLineOf(description, std::move(spare));
  if (one_line.text == one_line.line.size() && rows.size() == 1) {
    one_line.line.assign(rows[0]);
    return OneLine(std::move(one_line.line));
  }
  return OneLine(std::move(one_line.line));
}

}  // namespace

FormedLines WriteInForm(Board board, std::span<const std::string_view> rows,
                        std::span<const LineReading> readings, const Layout& layout, int width,
                        std::string_view line_end, std::string spare) {
  if (readings[0].role != LineRole::kEntry) {
    if (board == Board::kMaximus) return OneLine(MaximusComment(rows[0]));
    return {};
  }
  // A listing of CR line ends keeps an LF inside a line, which every
  // board's import takes for a line end: the entry would be read as two.
  if (std::any_of(rows.begin(), rows.end(),
                  [](std::string_view row) { return row.find('\n') != std::string_view::npos; })) {
    return Refused("an LF inside a line, which " + std::string(BoardName(board)) +
                   "'s import reads as a line end");
  }
  const DescriptionRows description = DescriptionOf(rows, readings, layout);
  const std::string_view name = NameOf(rows[0]);
  switch (board) {
    case Board::kSynchronet: return Synchronet(name, description, width, line_end, std::move(spare));
    case Board::kMystic: return Mystic(name, description, width, line_end, std::move(spare));
    case Board::kEnigma: return Enigma(name, description, width, line_end, std::move(spare));
    case Board::kMaximus: return Maximus(rows[0], description, name, std::move(spare));
  }
  return {};
}

FormedLines WriteUnwrapped(std::span<const std::string_view> rows,
                           std::span<const LineReading> readings, const Layout& layout, std::string spare) {
  if (readings[0].role != LineRole::kEntry) {
    spare.assign(rows[0]);
    return OneLine(std::move(spare));
  }
  return Unwrapped(rows, DescriptionOf(rows, readings, layout), std::move(spare));
}

}  // namespace corvenda
