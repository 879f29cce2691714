// How a listing writes its fields, learned from the texts of the entries
// that carry them (as the fields reader, layouts/fields.h, finds them), so
// that a field made for a new file is written as the listing's own are:
//
//   counter  as many digits as its counters have, at zero: [0], [00]
//   size     in bytes, with "," between thousands where the listing has
//            them: 413220, 413,220; in kilobytes rounded up, with the
//            listing's letter: 0K, 1K, 28k; with the exports' units, in the
//            listing's letter case: 11258 Bytes, 3,400 KB, 2 mb
//   date     in the listing's order and separators, its month names in
//            their letter case (28-Apr-93), its time where it has one
//            (12/15/2010 18:34, or 06:34 PM in its case)
//
// Where the entries disagree, the form most of them use is taken. A size
// of the exports takes the smallest of the listing's units whose count
// stays within the largest the listing writes with it, else its largest
// unit. Kilobytes and megabytes are of 1,024.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/fields.h"
#include "layouts/layout.h"

namespace corvenda {

// A time as the clock of the host shows it: local time.
struct FileTime {
  int year = 1980;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
};

enum class LetterCase : unsigned char { kUpper, kLower, kCapital };

struct CounterForm {
  int digits = 1;
  friend bool operator==(const CounterForm&, const CounterForm&) = default;
};

struct SizeForm {
  enum class Style : unsigned char { kBytes, kKilo, kUnits };
  Style style = Style::kBytes;
  bool commas = false;
  // kKilo: its letter, K or k.
  char kilo = 'K';
  // kUnits: each unit (bytes, kilobytes, megabytes) as the listing spells
  // it ("Bytes", "KB", "MB"), empty for one it never writes, and the
  // largest count it writes with it.
  std::array<std::string, 3> units;
  std::array<std::uint64_t, 3> largest{};
  friend bool operator==(const SizeForm&, const SizeForm&) = default;
};

struct DateForm {
  enum class Style : unsigned char {
    kMonthDayYearDashes,       // MM-DD-YY
    kMonthDayYearSlashes,      // MM/DD/YY
    kMonthDayLongYearDashes,   // MM-DD-YYYY
    kDayMonthYearDots,         // DD.MM.YY
    kDayMonthNameYear,         // DD-Mon-YY
    kMonthDayLongYearSlashes,  // MM/DD/YYYY, which may have a time
  };
  enum class Time : unsigned char { kNone, k24Hours, k12Hours };
  Style style = Style::kMonthDayYearDashes;
  Time time = Time::kNone;
  LetterCase month = LetterCase::kCapital;
  LetterCase meridiem = LetterCase::kUpper;
  friend bool operator==(const DateForm&, const DateForm&) = default;
};

// The form of one of a listing's fields; the member of its kind holds it.
struct FieldForm {
  FieldKind kind = FieldKind::kCounter;
  CounterForm counter;
  SizeForm size;
  DateForm date;
  friend bool operator==(const FieldForm&, const FieldForm&) = default;
};

// The forms of `layout.fields`, one each, from the entries of `lines` that
// carry them (as `layout`, read from them, says). A field no entry shows
// gets its kind's first form above.
std::vector<FieldForm> LearnFieldForms(std::span<const std::string_view> lines, const Layout& layout);

// The field of a file of `size` bytes last changed at `time` in `form`;
// a counter at zero.
std::string FieldText(const FieldForm& form, std::uint64_t size, const FileTime& time);

}  // namespace corvenda
