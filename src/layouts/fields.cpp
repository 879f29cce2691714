#include "layouts/fields.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "layouts/columns.h"

namespace corvenda {
namespace {


// Dashes, equals signs and the code page's shades, box drawing and blocks.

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

bool DigitsAt(std::string_view word, std::initializer_list<std::size_t> places) {
  return std::all_of(places.begin(), places.end(),
                     [&](std::size_t at) { return IsDigit(word[at]); });
}

bool DayMonth(int day, int month) { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }

// MM/DD/YYYY, the date that may have a time after it.
bool IsExportDate(std::string_view word) {
  return word.size() == 10 && DigitsAt(word, {0, 1, 3, 4, 6, 7, 8, 9}) && word[2] == '/' &&
         word[5] == '/' && DayMonth(TwoDigits(word, 3), TwoDigits(word, 0));
}

// MM-DD-YY, MM/DD/YY, MM-DD-YYYY, DD.MM.YY, DD-Mon-YY, MM/DD/YYYY.
bool IsDate(std::string_view word) {
  if (word.size() == 8 && DigitsAt(word, {0, 1, 3, 4, 6, 7})) {
    if ((word[2] == '-' && word[5] == '-') || (word[2] == '/' && word[5] == '/')) {
      return DayMonth(TwoDigits(word, 3), TwoDigits(word, 0));
    }
    if (word[2] == '.' && word[5] == '.') return DayMonth(TwoDigits(word, 0), TwoDigits(word, 3));
    return false;
  }
  if (word.size() == 10 && DigitsAt(word, {0, 1, 3, 4, 6, 7, 8, 9}) && word[2] == '-' &&
      word[5] == '-') {
    return DayMonth(TwoDigits(word, 3), TwoDigits(word, 0));
  }
  if (word.size() == 9 && DigitsAt(word, {0, 1, 7, 8}) && word[2] == '-' && word[6] == '-') {
    return TwoDigits(word, 0) >= 1 && TwoDigits(word, 0) <= 31 && IsMonthName(word.substr(3, 3));
  }
  return IsExportDate(word);
}

// HH:MM, from 00:00 to 23:59.
bool IsTime(std::string_view word) {
  return word.size() == 5 && DigitsAt(word, {0, 1, 3, 4}) && word[2] == ':' &&
         TwoDigits(word, 0) <= 23 && TwoDigits(word, 3) <= 59;
}

// Whether `word` is `lower` in any letter case.
bool IsWordInAnyCase(std::string_view word, std::string_view lower) {
  return word.size() == lower.size() &&
         std::equal(word.begin(), word.end(), lower.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

bool IsMeridiem(std::string_view word) {
  return IsWordInAnyCase(word, "am") || IsWordInAnyCase(word, "pm");
}

bool IsSizeUnit(std::string_view word) {
  return IsWordInAnyCase(word, "bytes") || IsWordInAnyCase(word, "kb") ||
         IsWordInAnyCase(word, "mb");
}

// Where the word of `line` that starts at `at` ends: at the next space.
std::size_t WordEnd(std::string_view line, std::size_t at) {
  return std::min(line.find(' ', at), line.size());
}

// The word one space after `end`, where a word ends; empty when there is
// none or more spaces stand between.
std::string_view WordAfter(std::string_view line, std::size_t end) {
  if (end + 1 >= line.size() || line[end] != ' ' || line[end + 1] == ' ') return {};
  return line.substr(end + 1, WordEnd(line, end + 1) - end - 1);
}

// Where a field whose first word ends at `end` ends: further on for a
// date with a time, or a size with its unit.
std::size_t FieldEnd(std::string_view line, std::string_view word, FieldKind kind,
                     std::size_t end) {
  const auto take = [&](bool (*is)(std::string_view)) {
    const std::string_view next = WordAfter(line, end);
    if (next.empty() || !is(next)) return false;
    end += 1 + next.size();
    return true;
  };
  switch (kind) {
    case FieldKind::kCounter: break;
    case FieldKind::kSize:
      if (IsDigit(word.back())) take(IsSizeUnit);
      break;
    case FieldKind::kDate:
      if (IsExportDate(word) && take(IsTime)) take(IsMeridiem);
      break;
  }
  return end;
}

// The columns of a line's bytes (layouts/columns.h), counted on from the
// byte asked for before, which stands at or before the next one asked for.
class ColumnCounter {
 public:
  explicit ColumnCounter(std::string_view line) : line_(line) {}
  int At(std::size_t at) {
    for (; counted_ < at && counted_ < line_.size(); ++counted_) {
      column_ = line_[counted_] == '\t' ? AfterTab(column_) : column_ + 1;
    }
    return column_;
  }

 private:
  std::string_view line_;
  std::size_t counted_ = 0;
  int column_ = 1;
};

std::optional<FieldKind> FieldKindOf(std::string_view word) {
  if (IsCounter(word)) return FieldKind::kCounter;
  if (IsDate(word)) return FieldKind::kDate;
  if (IsSize(word)) return FieldKind::kSize;
  return std::nullopt;
}

}  // namespace


bool IsRule(std::string_view line) {
  bool any = false;
  for (const char c : line) {
    if (IsBlank(c)) continue;
    if (!IsRuleByte(c)) return false;
    any = true;
  }
  return any;
}

bool StartsWithName(std::string_view line) {
  if (line.empty() || static_cast<unsigned char>(line[0]) <= ' ' || IsRule(line)) return false;
  const std::string_view name = line.substr(0, line.find(' '));
  return name.find(':') == std::string_view::npos;
}

std::vector<FieldWord> FieldWordsOf(std::string_view line) {
  std::vector<FieldWord> words;
  // Where the word before ends: the name, then each field.
  std::size_t before = std::min(line.find(' '), line.size());
  std::size_t at = SkipSpaces(line, before);
  // Every field starts with a digit or a counter's bracket: most lines
  // carry none, and are told so here.
  if (at == line.size() || !(IsDigit(line[at]) || line[at] == '[')) return words;
  ColumnCounter columns(line);
  while (at < line.size()) {
    const std::string_view word = line.substr(at, WordEnd(line, at) - at);
    const std::optional<FieldKind> kind = FieldKindOf(word);
    if (!kind) break;
    const std::size_t end = FieldEnd(line, word, *kind, at + word.size());
    const int after_column = columns.At(before);
    const int first_column = columns.At(at);
    const int column = *kind == FieldKind::kSize ? columns.At(end - 1) : first_column;
    words.push_back({{*kind, column}, end, first_column - after_column});
    before = end;
    at = SkipSpaces(line, end);
  }
  return words;
}

Field FieldWord::In(FieldPlace place) const {
  switch (place) {
    case FieldPlace::kColumn: return field;
    case FieldPlace::kAfterName: return {field.kind, after, place};
  }
  return field;
}

bool Carries(const std::vector<FieldWord>& words, const std::vector<Field>& fields) {
  if (words.size() < fields.size()) return false;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!(words[k].In(fields[k].place) == fields[k])) return false;
  }
  return true;
}

bool MayCarryFields(std::string_view bytes) {
  constexpr int kLinesLookedAt = 50;
  int named = 0;
  std::map<Field, int> first_fields;
  std::size_t at = 0;
  std::size_t next_lf = std::string_view::npos;
  while (at < bytes.size() && named < kLinesLookedAt) {
    // Lines end at CR or LF (a CR LF makes an empty line between two); the
    // next LF is looked for once however many CRs come before it.
    if (next_lf == std::string_view::npos || next_lf < at) {
      next_lf = std::min(bytes.find('\n', at), bytes.size());
    }
    const std::size_t cr = bytes.substr(at, next_lf - at).find('\r');
    const std::size_t end = cr == std::string_view::npos ? next_lf : at + cr;
    const std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (!StartsWithName(line)) continue;
    ++named;
    const std::size_t after = SkipSpaces(line, std::min(line.find(' '), line.size()));
    // Most descriptions start with a letter: no field to look for.
    if (after == line.size() || (!IsDigit(line[after]) && line[after] != '[')) continue;
    const std::vector<FieldWord> words = FieldWordsOf(line);
    if (words.empty()) continue;
    ++first_fields[words.front().field];
    ++first_fields[words.front().In(FieldPlace::kAfterName)];
  }
  return std::any_of(first_fields.begin(), first_fields.end(),
                     [](const auto& seen) { return seen.second >= kLeastEntries; });
}

}  // namespace corvenda
