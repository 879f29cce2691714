// Which listings the default rule is for. The rule was written for the
// QuickBBS layout: an entry on one line from column 1, its description
// after the name, no fields, nothing indented under it. A listing of
// another layout that it re-wrapped would come out misread by every
// board's import (its continuation lines moved to column 1 read as
// entries), so such a listing is taken for another layout, and left to
// the modes that keep layouts, only where the signs are plain:
//
//   fields         at least 5 entries, and 9 in 10 of all the lines that
//                  start with a name, carry the same fields;
//   continuation   at least 5 entries, and 1 in 10 of all of them, have
//                  continuation lines, 9 in 10 of which share one kind.
//
// Anything less is a QuickBBS listing with a few odd lines, as the ones
// the rule has always re-wrapped. A bare number where the rule's
// descriptions start, in every entry that carries it ("1 of 5"), is as
// likely the first word of a description: it makes no field here.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "layouts/columns.h"
#include "layouts/fields.h"
#include "layouts/layout.h"

namespace corvenda {

// What a listing is for the rule.
enum class RuleLayout : unsigned char {
  kQuickBbs,   // the rule's own
  kFields,     // fields: never the rule's
  kContinued,  // no fields, continuation lines: the rule's only where a
               // run's options name them
};

struct RuleReading {
  RuleLayout kind = RuleLayout::kQuickBbs;
  // kFields: the listing's layout; kContinued: the layout read without
  // fields, its continuation the listing's.
  Layout layout;
};

RuleReading ReadForRule(std::span<const std::string_view> lines);

// A cheap look at a listing's lines, one at a time as they are read, for
// the signs ReadForRule needs: without them the listing is QuickBBS, and
// needs no more reading. It runs for every line of every listing a run
// reads, so it counts bounds of the signs rather than the signs: lines
// that may carry fields (a digit or a bracket after the first word), lines
// indented under a line that may be named, and, only for as long as the
// bounds need them, the lines that surely are named.
class LayoutLook {
 public:
  void Take(std::string_view line) {
    const std::size_t name_end = std::min(line.find(' '), line.size());
    Count(line, name_end, SkipSpaces(line, name_end));
  }
  // The same, for a line whose spaces are marked already: bit i of
  // `spaces` for byte i, the bits past the line's end whatever they are.
  void Take(std::string_view line, std::uint64_t spaces) {
    const auto name_end = static_cast<std::size_t>(std::countr_zero(spaces));
    if (line.size() < kWord || name_end > kWord) return Take(line);
    const std::size_t after = name_end + static_cast<std::size_t>(std::countr_one(spaces >> name_end));
    if (after >= 64) return Take(line);
    Count(line, name_end, std::min(after, line.size()));
  }
  // False when no listing with these lines can be more than QuickBBS.
  bool MayBeOther() const {
    return (field_starts_ >= kLeastEntries && field_starts_ >= 9 * named_without_field_) ||
           (under_ >= kLeastEntries && 10 * under_ >= named_);
  }

 private:
  // A name within these many bytes is searched for a colon a word at a
  // time.
  static constexpr std::size_t kWord = 16;
  // Named lines are looked for until there are this many more than the
  // bound of fields needs.
  static constexpr int kMargin = 8;

  // A line, `name_end` where its first word ends and `after` where the
  // word after it starts.
  void Count(std::string_view line, std::size_t name_end, std::size_t after) {
    const bool under = std::exchange(after_first_word_, false);
    if (line.empty()) return;
    const char first = line.front();
    if (IsBlank(first)) {
      under_ += under && !IsBlankLine(line);
      return;
    }
    if (static_cast<unsigned char>(first) <= ' ') return;
    after_first_word_ = true;
    // Every field starts with a digit or a counter's bracket.
    const char next = after < line.size() ? line[after] : ' ';
    const bool field_start = IsDigit(next) || next == '[';
    field_starts_ += field_start;
    // Once lines are indented, every named line counts against them.
    if (under_ == 0 && 9 * named_without_field_ >= field_starts_ + 9 * kMargin) return;
    if (IsRuleByte(first) && IsRule(line)) return;
    const bool colon = line.size() >= kWord && name_end <= kWord
                           ? HasColon(line.data(), name_end)
                           : line.substr(0, name_end).find(':') != std::string_view::npos;
    if (colon) return;
    ++named_;
    named_without_field_ += !field_start;
  }
  // Whether the first `size` (at most kWord) of kWord bytes at `at` hold a
  // colon: two words, little-endian, a false mark standing only above a
  // true one.
  static bool HasColon(const char* at, std::size_t size) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const auto marks = [](std::uint64_t word) {
      const std::uint64_t x = word ^ (kOnes * ':');
      return (x - kOnes) & ~x & kHighs;
    };
    const auto below = [](std::size_t bytes) {
      return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
    };
    std::uint64_t low, high;
    std::memcpy(&low, at, 8);
    std::memcpy(&high, at + 8, 8);
    return (marks(low) & below(size)) != 0 || (size > 8 && (marks(high) & below(size - 8)) != 0);
  }

  // Lines that start with a printable byte and whose first word is
  // followed by a digit or a bracket: at least as many as the entries
  // that carry fields.
  int field_starts_ = 0;
  // Lines that surely are named, and of them those without a field's
  // start after the name: at most as many as there are.
  int named_ = 0;
  int named_without_field_ = 0;
  // Lines indented under one that starts with a printable byte: at least
  // as many as the entries with continuation lines.
  int under_ = 0;
  bool after_first_word_ = false;
};

}  // namespace corvenda
