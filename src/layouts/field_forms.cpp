/*
 * Learns how a listing writes the counter, size and date fields of its entries, and writes a
 * file's size and time in the same form. LearnFieldForms keeps one FieldLearner for each field of
 * the layout, in the layout's order, and hands it that field's text from each entry that has
 * fields. The learner counts votes for each trait it sees, and Form reduces them to the most
 * frequent, with defaults where nothing voted. FieldText then turns one learned form and a file's
 * data into text.
 */
#include "layouts/field_forms.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "layouts/columns.h"

namespace corvenda {
namespace {

// The forms the entries show, with how many show each; the first seen
// wins a tie.
template <typename Form>
class Votes {
 public:
  void Add(const Form& form) {
    const auto seen = std::find_if(votes_.begin(), votes_.end(), [&](const auto& vote) { return vote.first == form; });
    if (seen == votes_.end()) {
      votes_.emplace_back(form, 1);
    } else {
      ++seen->second;
    }
  }
  bool empty() const { return votes_.empty(); }
  // Votes stand in order of first sight and max_element returns the first of equals, which settles
  // ties. With no votes the caller's default is returned.
  Form Most(const Form& otherwise) const {
    const auto most = std::max_element(votes_.begin(), votes_.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == votes_.end() ? otherwise : most->first;
  }

 private:
  std::vector<std::pair<Form, int>> votes_;
};

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char Upper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

LetterCase CaseOf(std::string_view word) {
  // A word without any letters counts as upper case, and mixed case of any kind as a capital:
  // "Jan" and "jAN" are both kCapital.
  if (std::none_of(word.begin(), word.end(), IsLower)) return LetterCase::kUpper;
  if (std::none_of(word.begin(), word.end(), IsUpper)) return LetterCase::kLower;
  return LetterCase::kCapital;
}

std::string InCase(std::string_view word, LetterCase letters) {
  std::string cased(word);
  for (std::size_t k = 0; k < cased.size(); ++k) {
    const bool upper = letters == LetterCase::kUpper || (letters == LetterCase::kCapital && k == 0);
    cased[k] = upper ? Upper(cased[k]) : Lower(cased[k]);
  }
  return cased;
}

std::string Lowered(std::string_view word) { return InCase(word, LetterCase::kLower); }

// The digits of a count, commas left out; the largest count for one too
// large to hold.
std::uint64_t CountOf(std::string_view digits) {
  std::uint64_t count = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) continue;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, which would otherwise wrap round to a small count.
    if (count > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      return std::numeric_limits<std::uint64_t>::max();
    }
    count = count * 10 + digit;
  }
  return count;
}

std::size_t DigitCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), IsDigit));
}

// The units of the exports' sizes, in their order.
constexpr std::string_view kUnits[] = {"bytes", "kb", "mb"};
// Parallel to kUnits; the same index also picks the entry in units_, largest_ and the units of a
// SizeForm.
constexpr std::uint64_t kUnitBytes[] = {1, 1024, 1024 * 1024};

std::optional<std::size_t> UnitOf(std::string_view word) {
  const std::string lower = Lowered(word);
  for (std::size_t k = 0; k < std::size(kUnits); ++k) {
    if (lower == kUnits[k]) return k;
  }
  return std::nullopt;
}

constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};

// What the texts of one field show.
class FieldLearner {
 public:
  explicit FieldLearner(FieldKind kind) : kind_(kind) {}

  void Take(std::string_view text) {
    switch (kind_) {
      case FieldKind::kCounter: return TakeCounter(text);
      case FieldKind::kSize: return TakeSize(text);
      case FieldKind::kDate: return TakeDate(text);
    }
  }

  // Meant to be called once the texts have been taken. The traits of other kinds are filled with
  // defaults too, and FieldText reads only those of the form's own kind.
  FieldForm Form() const {
    FieldForm form;
    form.kind = kind_;
    // A counter of one digit, or one with a leading zero, shows how many
    // digits the listing gives its counters; a longer one only when all
    // are as long.
    form.counter = digits_.Most(lengths_.size() == 1 ? CounterForm{*lengths_.begin()} : CounterForm{});
    form.size.style = size_styles_.Most(SizeForm::Style::kBytes);
    form.size.commas = commas_.Most(false);
    form.size.kilo = kilo_.Most('K');
    for (std::size_t k = 0; k < std::size(kUnits); ++k) {
      // A unit never seen keeps its default name; SizeText passes over units whose name is empty.
      if (units_[k].empty()) continue;
      form.size.units[k] = units_[k].Most({});
      form.size.largest[k] = largest_[k];
    }
    form.date = dates_.Most(DateForm{});
    return form;
  }

 private:
  void TakeCounter(std::string_view text) {
    // Drops the bracket at each end. At least one digit must stand between them, as front() is
    // read below.
    const std::string_view digits = text.substr(1, text.size() - 2);
    lengths_.insert(static_cast<int>(digits.size()));
    // "[05]" votes for two digits and "[7]" for one; "[12]" could be a counter of either width, so
    // it adds its length alone.
    if (digits.size() == 1 || digits.front() == '0') digits_.Add({static_cast<int>(digits.size())});
  }

  void TakeSize(std::string_view text) {
    // Three shapes are told apart: "1,024 kb" has a space, "120K" ends in something other than a
    // digit, and "123456" is plain bytes.
    const std::size_t space = text.find(' ');
    const std::string_view number = text.substr(0, space);
    if (space != std::string_view::npos) {
      const std::optional<std::size_t> unit = UnitOf(text.substr(space + 1));
      // An unknown unit leaves no vote at all, not even for the style.
      if (!unit) return;
      size_styles_.Add(SizeForm::Style::kUnits);
      // The spelling is kept as written, so "KB" and "Kb" are separate votes, while the largest
      // count is shared by the unit.
      units_[*unit].Add(std::string(text.substr(space + 1)));
      largest_[*unit] = std::max(largest_[*unit], CountOf(number));
    } else if (!number.empty() && !IsDigit(number.back())) {
      size_styles_.Add(SizeForm::Style::kKilo);
      kilo_.Add(number.back());
      return;
    } else {
      size_styles_.Add(SizeForm::Style::kBytes);
    }
    // Only a count of thousands shows whether they are set apart.
    if (DigitCount(number) > 3) commas_.Add(number.find(',') != std::string_view::npos);
  }

  void TakeDate(std::string_view text) {
    const std::string_view date = text.substr(0, text.find(' '));
    DateForm form;
    using Style = DateForm::Style;
    // The length tells the year's width and whether the month is a name: "12-31-94" has 8 bytes,
    // "31-Dec-94" has 9, and "12-31-1994" falls to the last branch. The byte at index 2 must
    // exist.
    if (date.size() == 8) {
      form.style = date[2] == '-' ? Style::kMonthDayYearDashes
                   : date[2] == '/' ? Style::kMonthDayYearSlashes
                                    : Style::kDayMonthYearDots;
    } else if (date.size() == 9) {
      form.style = Style::kDayMonthNameYear;
      form.month = CaseOf(date.substr(3, 3));
    } else {
      form.style = date[2] == '-' ? Style::kMonthDayLongYearDashes : Style::kMonthDayLongYearSlashes;
    }
    // The words after an export's date: a time, and maybe AM or PM.
    const std::size_t time = text.find(' ');
    if (time != std::string_view::npos) {
      const std::size_t meridiem = text.find(' ', time + 1);
      form.time = meridiem == std::string_view::npos ? DateForm::Time::k24Hours : DateForm::Time::k12Hours;
      if (meridiem != std::string_view::npos) form.meridiem = CaseOf(text.substr(meridiem + 1));
    }
    // Style, month case and time are one vote together, so the winner is a combination that some
    // entry really shows.
    dates_.Add(form);
  }

  FieldKind kind_;
  Votes<CounterForm> digits_;
  std::set<int> lengths_;
  Votes<SizeForm::Style> size_styles_;
  Votes<bool> commas_;
  Votes<char> kilo_;
  std::array<Votes<std::string>, 3> units_;
  std::array<std::uint64_t, 3> largest_{};
  Votes<DateForm> dates_;
};

std::string TwoDigits(int value) {
  // Clamped so that a value out of range still takes exactly two digits and keeps the column
  // width.
  value = std::clamp(value, 0, 99);
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string Count(std::uint64_t count, bool commas) {
  std::string digits = std::to_string(count);
  if (!commas) return digits;
  // Works from the right, so an inserted comma never shifts the places still to come: 1234567
  // becomes 1234,567 and then 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

// A part of a unit counts as a whole one: 1025 bytes are 2 kb, and 0 stays 0. Adding unit - 1
// before dividing could overflow near the largest count.
std::uint64_t RoundedUp(std::uint64_t bytes, std::uint64_t unit) { return bytes / unit + (bytes % unit != 0 ? 1 : 0); }

std::string SizeText(const SizeForm& form, std::uint64_t bytes) {
  switch (form.style) {
    case SizeForm::Style::kBytes: return Count(bytes, form.commas);
    case SizeForm::Style::kKilo: return std::to_string(RoundedUp(bytes, 1024)) + form.kilo;
    case SizeForm::Style::kUnits: break;
  }
  std::optional<std::size_t> chosen;
  // Moves to the next unit the listing uses once the count exceeds the largest seen in the current
  // one. If bytes were seen up to 900 and kb is used too, 1500 bytes become "2 kb". The last unit
  // used has no upper limit.
  for (std::size_t k = 0; k < form.units.size(); ++k) {
    if (form.units[k].empty()) continue;
    if (!chosen || RoundedUp(bytes, kUnitBytes[*chosen]) > form.largest[*chosen]) chosen = k;
  }
  if (!chosen) return Count(bytes, form.commas);
  return Count(RoundedUp(bytes, kUnitBytes[*chosen]), form.commas) + ' ' + form.units[*chosen];
}

std::string DateText(const DateForm& form, const FileTime& time) {
  const std::string month = TwoDigits(time.month);
  const std::string day = TwoDigits(time.day);
  // The second remainder keeps a negative year within 0 to 99; 2003 gives "03".
  const std::string year = TwoDigits(((time.year % 100) + 100) % 100);
  const std::string long_year = std::to_string(std::clamp(time.year, 1000, 9999));
  using Style = DateForm::Style;
  std::string date;
  switch (form.style) {
    case Style::kMonthDayYearDashes: date = month + '-' + day + '-' + year; break;
    case Style::kMonthDayYearSlashes: date = month + '/' + day + '/' + year; break;
    case Style::kMonthDayLongYearDashes: date = month + '-' + day + '-' + long_year; break;
    case Style::kDayMonthYearDots: date = day + '.' + month + '.' + year; break;
    case Style::kDayMonthNameYear:
      // The clamp keeps the index inside kMonths for a month of 0 or above 12.
      date = day + '-' + InCase(kMonths[static_cast<std::size_t>(std::clamp(time.month, 1, 12) - 1)], form.month) +
             '-' + year;
      break;
    case Style::kMonthDayLongYearSlashes: date = month + '/' + day + '/' + long_year; break;
  }
  switch (form.time) {
    case DateForm::Time::kNone: break;
    case DateForm::Time::k24Hours: date += ' ' + TwoDigits(time.hour) + ':' + TwoDigits(time.minute); break;
    case DateForm::Time::k12Hours: {
      // Hours 0 and 12 are both written 12: 0:05 becomes "12:05 am" and 13:05 becomes "01:05 pm".
      const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
      date += ' ' + TwoDigits(hour) + ':' + TwoDigits(time.minute) + ' ' +
              InCase(time.hour >= 12 ? "pm" : "am", form.meridiem);
      break;
    }
  }
  return date;
}

}  // namespace

std::vector<FieldForm> LearnFieldForms(std::span<const std::string_view> lines, const Layout& layout) {
  std::vector<FieldLearner> learners;
  for (const Field& field : layout.fields) learners.emplace_back(field.kind);
  for (std::size_t k = 0; k < lines.size() && k < layout.lines.size(); ++k) {
    // Other lines, and entries without fields, would feed the learners text that is no field.
    if (layout.lines[k].role != LineRole::kEntry || !layout.lines[k].fields) continue;
    const std::string_view line = lines[k];
    const std::vector<FieldWord> words = FieldWordsOf(line);
    // Each field starts after the spaces that end the word before it, as
    // the reader walks them.
    std::size_t before = std::min(line.find(' '), line.size());
    // Words and learners pair up by position; an entry with fewer words leaves the later learners
    // without a vote.
    for (std::size_t f = 0; f < learners.size() && f < words.size(); ++f) {
      const std::size_t start = SkipSpaces(line, before);
      // A field's text may hold spaces of its own, as "1,024 kb" does, so it runs to the word's
      // end and not to the next space.
      learners[f].Take(line.substr(start, words[f].end - start));
      before = words[f].end;
    }
  }
  std::vector<FieldForm> forms;
  // One form for each field, even where no entry showed it, so indexes match layout.fields.
  for (const FieldLearner& learner : learners) forms.push_back(learner.Form());
  return forms;
}

std::string FieldText(const FieldForm& form, std::uint64_t size, const FileTime& time) {
  switch (form.kind) {
    // The counter is written as zeros, "[000]" for three digits, and has at least one whatever the
    // form says.
    case FieldKind::kCounter: return '[' + std::string(static_cast<std::size_t>(std::max(form.counter.digits, 1)), '0') + ']';
    case FieldKind::kSize: return SizeText(form.size, size);
    case FieldKind::kDate: return DateText(form.date, time);
  }
  return {};
}

}  // namespace corvenda
