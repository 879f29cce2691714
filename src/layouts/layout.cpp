#include "layouts/layout.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace corvenda {
namespace {

constexpr int kLeastEntries = 5;
constexpr std::size_t kPlainSpaces = 13;
constexpr int kTabStop = 8;

// Nine in ten, or more.
bool MostOf(std::size_t part, std::size_t whole) { return part * 10 >= whole * 9; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Dashes, equals signs and the code page's shades, box drawing and blocks.
bool IsRuleByte(char c) {
  const auto code = static_cast<unsigned char>(c);
  return c == '-' || c == '=' || (code >= 0xB0 && code <= 0xDF);
}

bool IsRule(std::string_view line) {
  bool any = false;
  for (const char c : line) {
    if (IsBlank(c)) continue;
    if (!IsRuleByte(c)) return false;
    any = true;
  }
  return any;
}

bool IsBlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), IsBlank);
}

// A file name stands at column 1: a run of bytes other than spaces. A
// line of rule bytes is none, nor is a first word with a colon, which no
// DOS name holds ("Path:", "C:\FILES").
bool StartsWithName(std::string_view line) {
  if (line.empty() || static_cast<unsigned char>(line[0]) <= ' ' || IsRule(line)) return false;
  const std::string_view name = line.substr(0, line.find(' '));
  return name.find(':') == std::string_view::npos;
}

std::size_t SkipSpaces(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

bool AllDigits(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), IsDigit);
}

bool IsCounter(std::string_view word) {
  return word.size() >= 3 && word.front() == '[' && word.back() == ']' &&
         AllDigits(word.substr(1, word.size() - 2));
}

// Digits, with "," between thousands; or digits and K.
bool IsSize(std::string_view word) {
  if (word.size() >= 2 && (word.back() == 'K' || word.back() == 'k')) {
    return AllDigits(word.substr(0, word.size() - 1));
  }
  const std::size_t comma = word.find(',');
  if (comma == std::string_view::npos) return AllDigits(word);
  if (comma == 0 || comma > 3 || !AllDigits(word.substr(0, comma))) return false;
  for (std::size_t at = comma; at < word.size(); at += 4) {
    if (word[at] != ',' || word.size() - at < 4 || !AllDigits(word.substr(at + 1, 3))) return false;
  }
  return true;
}

int TwoDigits(std::string_view word, std::size_t at) {
  return (word[at] - '0') * 10 + (word[at + 1] - '0');
}

bool IsMonthName(std::string_view word) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  if (word.size() != 3) return false;
  std::string lower;
  for (const char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(std::begin(kMonths), std::end(kMonths), lower) != std::end(kMonths);
}

// MM-DD-YY, MM/DD/YY, MM-DD-YYYY, DD.MM.YY, DD-Mon-YY.
bool IsDate(std::string_view word) {
  const auto digits_at = [&](std::initializer_list<std::size_t> places) {
    return std::all_of(places.begin(), places.end(), [&](std::size_t at) { return IsDigit(word[at]); });
  };
  const auto day_month = [](int day, int month) {
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
  };
  if (word.size() == 8 && digits_at({0, 1, 3, 4, 6, 7})) {
    if ((word[2] == '-' && word[5] == '-') || (word[2] == '/' && word[5] == '/')) {
      return day_month(TwoDigits(word, 3), TwoDigits(word, 0));
    }
    if (word[2] == '.' && word[5] == '.') return day_month(TwoDigits(word, 0), TwoDigits(word, 3));
    return false;
  }
  if (word.size() == 10 && digits_at({0, 1, 3, 4, 6, 7, 8, 9}) && word[2] == '-' && word[5] == '-') {
    return day_month(TwoDigits(word, 3), TwoDigits(word, 0));
  }
  if (word.size() == 9 && digits_at({0, 1, 7, 8}) && word[2] == '-' && word[6] == '-') {
    return TwoDigits(word, 0) >= 1 && TwoDigits(word, 0) <= 31 && IsMonthName(word.substr(3, 3));
  }
  return false;
}

std::optional<FieldKind> FieldKindOf(std::string_view word) {
  if (IsCounter(word)) return FieldKind::kCounter;
  if (IsDate(word)) return FieldKind::kDate;
  if (IsSize(word)) return FieldKind::kSize;
  return std::nullopt;
}

// The words after an entry's name that read as fields, each with where it
// ends, for as long as they do.
struct FieldWord {
  Field field;
  std::size_t end;
};

std::vector<FieldWord> FieldWordsOf(std::string_view line) {
  std::vector<FieldWord> words;
  std::size_t at = SkipSpaces(line, line.find(' ') == std::string_view::npos ? line.size()
                                                                                 : line.find(' '));
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::optional<FieldKind> kind = FieldKindOf(line.substr(at, end - at));
    if (!kind) break;
    const int column = ColumnOf(line, *kind == FieldKind::kSize ? end - 1 : at);
    words.push_back({{*kind, column}, end});
    at = SkipSpaces(line, end);
  }
  return words;
}

bool Carries(const std::vector<FieldWord>& words, const std::vector<Field>& fields) {
  if (words.size() < fields.size()) return false;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!(words[k].field == fields[k])) return false;
  }
  return true;
}

// Where the description of an entry starts: after its name, or after the
// listing's fields when it carries them; its size when it has none.
std::size_t DescriptionStart(std::string_view line, const std::vector<FieldWord>& words,
                             std::size_t field_count) {
  const std::size_t name_end = std::min(line.find(' '), line.size());
  const std::size_t after = field_count == 0 ? name_end : words[field_count - 1].end;
  return SkipSpaces(line, after);
}

// The fields of the listing: the longest run of fields that at least five
// entries, and nine in ten of those from the first that carries it on,
// carry at the same columns. Entries before that first are titles.
std::vector<Field> ListingFields(std::span<const std::string_view> lines,
                                 const std::vector<std::vector<FieldWord>>& words,
                                 const std::vector<bool>& named) {
  struct Seen {
    std::size_t first;
    std::size_t count;
  };
  std::map<std::vector<Field>, Seen> runs;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!named[k]) continue;
    std::vector<Field> run;
    for (const FieldWord& word : words[k]) {
      run.push_back(word.field);
      auto [at, fresh] = runs.try_emplace(run, Seen{k, 0});
      ++at->second.count;
    }
  }
  // Named lines from each line on.
  std::vector<std::size_t> named_from(lines.size() + 1, 0);
  for (std::size_t k = lines.size(); k-- > 0;) named_from[k] = named_from[k + 1] + (named[k] ? 1 : 0);
  std::vector<Field> best;
  for (const auto& [run, seen] : runs) {
    if (static_cast<int>(seen.count) < kLeastEntries || !MostOf(seen.count, named_from[seen.first])) {
      continue;
    }
    if (run.size() > best.size()) best = run;
  }
  return best;
}

// A line under an entry, as each continuation form would read it.
struct Indented {
  bool spaces = false;
  std::optional<char> mark;
  bool tabs = false;
  bool one_space = false;
};

// A byte that marks continuation lines: ASCII that is no letter, digit,
// space or control, or one of the code page's shades and box drawing (its
// high bytes below them are letters).
bool IsMark(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x80) return code >= 0xB0 && code <= 0xDF;
  return code > ' ' && code != 0x7F && !std::isalnum(code);
}

Indented ReadIndented(std::string_view line) {
  Indented read;
  const std::size_t text = SkipSpaces(line, 0);
  if (text == line.size()) return read;
  read.spaces = text >= kPlainSpaces;
  read.one_space = text == 1;
  if (text > 0 && IsMark(line[text]) && text + 1 < line.size() && line[text + 1] == ' ' &&
      SkipSpaces(line, text + 1) < line.size()) {
    read.mark = line[text];
  }
  if (line[0] == '\t') {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) ++at;
    read.tabs = at < line.size();
  }
  return read;
}

bool Fits(const Indented& read, const Continuation& form) {
  switch (form.style) {
    case ContinuationStyle::kSpaces: return read.spaces;
    case ContinuationStyle::kMarked: return read.mark == form.mark;
    case ContinuationStyle::kTabs: return read.tabs;
    case ContinuationStyle::kOneSpace: return read.one_space;
    default: return false;
  }
}

// The form nine in ten of the indented lines directly under entries share,
// when at least five do; marked lines first, since 31 spaces and a mark
// also make a plain line.
Continuation ListingContinuation(const std::vector<Indented>& under) {
  std::map<char, std::size_t> marks;
  for (const Indented& read : under) {
    if (read.mark) ++marks[*read.mark];
  }
  std::vector<Continuation> forms;
  if (!marks.empty()) {
    const auto most = std::max_element(marks.begin(), marks.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    forms.push_back({ContinuationStyle::kMarked, most->first});
  }
  for (const ContinuationStyle style :
       {ContinuationStyle::kSpaces, ContinuationStyle::kTabs, ContinuationStyle::kOneSpace}) {
    forms.push_back({style});
  }
  for (const Continuation& form : forms) {
    const auto fitting = static_cast<std::size_t>(
        std::count_if(under.begin(), under.end(), [&](const Indented& read) { return Fits(read, form); }));
    if (static_cast<int>(fitting) >= kLeastEntries && MostOf(fitting, under.size())) return form;
  }
  return {};
}

// A line the default rule padded: a run of spaces over column 61.
bool IsPadded(std::string_view line) {
  return line.size() > 61 && line[60] == ' ' && (line[59] == ' ' || line[61] == ' ');
}

int MostCommon(const std::map<int, int>& counts, int otherwise) {
  if (counts.empty()) return otherwise;
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string FieldsWords(const std::vector<Field>& fields) {
  static constexpr const char* kNames[] = {"counter", "size", "date"};
  std::string words;
  for (const Field& field : fields) {
    if (!words.empty()) words += ", ";
    words += kNames[static_cast<int>(field.kind)];
  }
  return words;
}

std::string ContinuationWords(const Continuation& continuation) {
  const std::string text = "text at column " + std::to_string(continuation.text_column);
  switch (continuation.style) {
    case ContinuationStyle::kPadded: return "padded";
    case ContinuationStyle::kSpaces: return "continuation spaces, " + text;
    case ContinuationStyle::kMarked:
      return "continuation \"" + std::string(1, continuation.mark) + "\" at column " +
             std::to_string(continuation.mark_column) + " " + text;
    case ContinuationStyle::kTabs: return "continuation tabs, " + text;
    case ContinuationStyle::kOneSpace: return "continuation one space, long descriptions";
    default: return "no continuation lines";
  }
}

}  // namespace

std::string LayoutWords(const Layout& layout) {
  std::string words = layout.quickbbs()        ? std::string("QuickBBS")
                      : layout.fields.empty() ? std::string("continued")
                                              : FieldsWords(layout.fields);
  words += " layout, " + Counted(layout.entries, "entry", "entries");
  words += ", description at column " + std::to_string(layout.description_column);
  words += ", " + ContinuationWords(layout.continuation);
  words += ", " + Counted(layout.other_lines, "other line", "other lines");
  return words;
}

bool MayCarryFields(std::string_view bytes) {
  constexpr int kLinesLookedAt = 50;
  int named = 0;
  std::map<Field, int> first_fields;
  std::size_t at = 0;
  while (at < bytes.size() && named < kLinesLookedAt) {
    // A line's CR stays on it, where a name is not.
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    const std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (!StartsWithName(line)) continue;
    ++named;
    const std::size_t after = SkipSpaces(line, std::min(line.find(' '), line.size()));
    // Most descriptions start with a letter: no field to look for.
    if (after == line.size() || (!IsDigit(line[after]) && line[after] != '[')) continue;
    const std::vector<FieldWord> words = FieldWordsOf(line);
    if (!words.empty()) ++first_fields[words.front().field];
  }
  return std::any_of(first_fields.begin(), first_fields.end(),
                     [](const auto& seen) { return seen.second >= kLeastEntries; });
}

int ColumnOf(std::string_view line, std::size_t at) {
  int column = 1;
  for (std::size_t k = 0; k < at && k < line.size(); ++k) {
    column = line[k] == '\t' ? ((column - 1) / kTabStop + 1) * kTabStop + 1 : column + 1;
  }
  return column;
}

std::optional<std::size_t> ContinuationTextStart(std::string_view line,
                                                 const Continuation& continuation) {
  if (line.empty() || !IsBlank(line[0]) || !Fits(ReadIndented(line), continuation)) {
    return std::nullopt;
  }
  std::size_t at = 0;
  while (IsBlank(line[at])) ++at;
  if (continuation.style == ContinuationStyle::kMarked) at = SkipSpaces(line, at + 1);
  return at;
}

Layout ReadLayout(std::span<const std::string_view> lines, const Layout* own) {
  Layout layout;
  layout.lines.resize(lines.size());
  std::vector<bool> named(lines.size());
  std::vector<std::vector<FieldWord>> words(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    named[k] = StartsWithName(lines[k]);
    if (named[k]) words[k] = FieldWordsOf(lines[k]);
  }
  layout.fields = ListingFields(lines, words, named);
  if (layout.fields.empty() && own && !own->fields.empty()) {
    std::size_t carrying = 0, from_first = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (!named[k]) continue;
      const bool carries = Carries(words[k], own->fields);
      carrying += carries ? 1 : 0;
      from_first += carrying > 0 ? 1 : 0;
    }
    if (carrying > 0 && carrying == from_first) layout.fields = own->fields;
  }

  // Entries: every named line from the first that carries the fields on.
  bool begun = layout.fields.empty();
  std::map<int, int> description_columns;
  std::vector<Indented> under;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!named[k]) continue;
    const bool carries = Carries(words[k], layout.fields);
    begun = begun || carries;
    if (!begun) continue;
    LineReading& reading = layout.lines[k];
    reading.role = LineRole::kEntry;
    reading.fields = carries && !layout.fields.empty();
    reading.text = DescriptionStart(lines[k], words[k], carries ? layout.fields.size() : 0);
    // A listing without fields reads its description column off every entry.
    if (carries && reading.text < lines[k].size()) ++description_columns[ColumnOf(lines[k], reading.text)];
    if (k + 1 < lines.size() && !lines[k + 1].empty() && IsBlank(lines[k + 1][0]) &&
        !IsBlankLine(lines[k + 1])) {
      under.push_back(ReadIndented(lines[k + 1]));
    }
  }
  layout.description_column = MostCommon(description_columns, 14);
  layout.continuation = ListingContinuation(under);
  if (layout.continuation.style == ContinuationStyle::kNone && own && !under.empty() &&
      std::all_of(under.begin(), under.end(),
                  [&](const Indented& read) { return Fits(read, own->continuation); })) {
    layout.continuation = {own->continuation.style, own->continuation.mark};
  }

  // Continuation lines stand under their entry or under one another.
  std::map<int, int> text_columns, mark_columns;
  bool under_entry = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    LineReading& reading = layout.lines[k];
    if (reading.role == LineRole::kEntry) {
      under_entry = true;
      continue;
    }
    const std::optional<std::size_t> text =
        under_entry ? ContinuationTextStart(lines[k], layout.continuation) : std::nullopt;
    under_entry = text.has_value();
    if (!text) continue;
    reading.role = LineRole::kContinuation;
    reading.text = *text;
    ++text_columns[ColumnOf(lines[k], *text)];
    if (layout.continuation.style == ContinuationStyle::kMarked) {
      ++mark_columns[ColumnOf(lines[k], lines[k].find(layout.continuation.mark))];
    }
  }
  layout.continuation.text_column = MostCommon(text_columns, layout.description_column);
  layout.continuation.mark_column = MostCommon(mark_columns, 0);

  for (std::size_t k = 0; k < lines.size(); ++k) {
    const LineRole role = layout.lines[k].role;
    if (role == LineRole::kEntry) ++layout.entries;
    if (role == LineRole::kOther) ++layout.other_lines;
    if (layout.continuation.style == ContinuationStyle::kNone && role == LineRole::kEntry &&
        layout.fields.empty() && IsPadded(lines[k])) {
      layout.continuation.style = ContinuationStyle::kPadded;
    }
  }
  if (layout.quickbbs()) layout.continuation.text_column = 0;
  return layout;
}

}  // namespace corvenda
