// The fields a listing's entries may carry between the name and the
// description, as the layout reader recognises them:
//
//   counter  [ digits ]                       a download counter
//   size     digits, with "," between thousands, or digits and K
//   date     MM-DD-YY, MM/DD/YY, MM-DD-YYYY, DD.MM.YY or DD-Mon-YY
//
// and the fields of several words that today's boards and tools export,
// each word one space after the one before:
//
//   size     digits (with "," between thousands), then Bytes, KB or MB in
//            any letter case: "11258 Bytes"
//   date     MM/DD/YYYY, maybe a time HH:MM, and after a time maybe AM or
//            PM in any letter case: "12/15/2010 06:34 PM"
//
// A size is placed by its last column (it is right-aligned), the others by
// their first. The exports put their fields right after the name, two
// spaces on, wherever the name ends: a listing's fields stand either at
// their columns or after the name, each as many columns after the word
// before it.
#pragma once

#include <compare>
#include <cstddef>
#include <string_view>
#include <vector>

namespace corvenda {

// The fewest entries that make a listing's fields, or its continuation
// lines' kind.
inline constexpr int kLeastEntries = 5;

// Nine in ten, or more: the share of a listing's entries that makes its
// fields, or its continuation lines' kind.
constexpr bool MostOf(std::size_t part, std::size_t whole) { return part * 10 >= whole * 9; }

// Every field starts with a digit (or a counter's bracket).
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class FieldKind : unsigned char { kCounter, kSize, kDate };

enum class FieldPlace : unsigned char {
  kColumn,     // at its column, whatever the name
  kAfterName,  // after the name, or the field after it, by its columns
};

struct Field {
  FieldKind kind;
  // At its column: the column. After the name: the columns from the end
  // of the word before it, the name or the field before, to its start (2
  // for two spaces).
  int column;
  FieldPlace place = FieldPlace::kColumn;
  friend auto operator<=>(const Field&, const Field&) = default;
};

// A word after an entry's name, or words, that read as a field, with where
// the field ends.
struct FieldWord {
  Field field;  // at its column
  std::size_t end;
  // The columns from the end of the word before it to its start.
  int after = 0;

  // The field as it stands in `place`.
  Field In(FieldPlace place) const;
};

// A file name stands at column 1: a run of bytes other than spaces. A
// line of rule bytes is none, nor is a first word with a colon, which no
// DOS name holds ("Path:", "C:\FILES").
bool StartsWithName(std::string_view line);

// Whether a byte draws rules: a dash, an equals sign, the code page's
// shades, box drawing and blocks.
inline bool IsRuleByte(char c) {
  const auto code = static_cast<unsigned char>(c);
  return c == '-' || c == '=' || (code >= 0xB0 && code <= 0xDF);
}

// Whether a line holds rule bytes and blanks alone.
bool IsRule(std::string_view line);

// The words after the name of `line` that read as fields, for as long as
// they do.
std::vector<FieldWord> FieldWordsOf(std::string_view line);

// Whether `words` begin with exactly `fields`, each in its place.
bool Carries(const std::vector<FieldWord>& words, const std::vector<Field>& fields);

// Whether a listing's bytes may carry fields: at least five of its first
// fifty named lines start with the same field at the same column, or as
// far after the name. Cheap, for a run that names only such layouts.
bool MayCarryFields(std::string_view bytes);

}  // namespace corvenda
