#include "run/command_tail.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/failure.h"

namespace corvenda {
namespace {

// A number read from the tail, with what its type mark must know of it.
struct Number {
  double value = 0;       // as the type mark judges it
  Real single = 0;        // as it is stored, rounded once from the digits
  bool whole = true;      // written without decimal point and exponent
  bool overflows = false; // too large for a single-precision real
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  explicit Scanner(std::string_view bytes) : bytes_(bytes) {}

  char Peek() const { return at_ < bytes_.size() ? bytes_[at_] : '\0'; }
  char PeekAfterBlanks() {
    SkipBlanks();
    return Peek();
  }
  void Take() { ++at_; }
  bool AtEndOfTail() const { return at_ >= bytes_.size(); }

 private:
  void SkipBlanks() {
    while (at_ < bytes_.size() && IsBlank(bytes_[at_])) ++at_;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// &H, &O or a lone &: digits follow directly, nothing is skipped inside.
std::optional<Number> ScanPrefixed(Scanner& in) {
  in.Take();  // the &
  int base = 8;
  if (in.Peek() == 'H') {
    base = 16;
    in.Take();
  } else if (in.Peek() == 'O') {
    in.Take();
  }
  std::uint64_t value = 0;
  bool any_digit = false;
  while (DigitValue(in.Peek()) < base) {
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(DigitValue(in.Peek()));
    // More than 32 bits has no meaning in the old BASIC; refuse it.
    if (value > 0xFFFFFFFFu) Fail(FailureKind::kOverflow);
    any_digit = true;
    in.Take();
  }
  if (!any_digit) return std::nullopt;
  Number number;
  // A value of 16 bits or fewer is a signed 16-bit number (&HFFFF is -1).
  number.value = value <= 0xFFFF ? static_cast<double>(static_cast<std::int16_t>(value))
                                 : static_cast<double>(value);
  number.single = static_cast<Real>(number.value);
  return number;
}

// Roughly the power of ten of a number written as [sign]digits[.digits][e[sign]digits]:
// enough to tell a number too large for a real from one too small for it.
long long DecimalMagnitude(std::string_view text) {
  std::size_t at = text.find_first_not_of("+-");
  long long magnitude = 0;
  bool leading = true;
  bool point = false;
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] == '.') {
      point = true;
    } else if (leading && text[at] == '0') {
      if (point) --magnitude;
    } else {
      if (!point) ++magnitude;
      leading = false;
    }
  }
  long long exponent = 0;
  bool negative = at + 1 < text.size() && text[at + 1] == '-';
  for (++at; at < text.size(); ++at) {
    if (IsDigit(text[at])) exponent = std::min(exponent * 10 + (text[at] - '0'), 1000000LL);
  }
  return magnitude + (negative ? -exponent : exponent);
}

// A decimal number, blanks skipped wherever they stand.
std::optional<Number> ScanDecimal(Scanner& in) {
  std::string text;
  char c = in.PeekAfterBlanks();
  if (c == '+' || c == '-') {
    text.push_back(c);
    in.Take();
  }
  bool any_digit = false;
  bool point = false;
  for (c = in.PeekAfterBlanks(); IsDigit(c) || (c == '.' && !point); c = in.PeekAfterBlanks()) {
    point = point || c == '.';
    any_digit = any_digit || IsDigit(c);
    text.push_back(c);
    in.Take();
  }
  if (!any_digit) return std::nullopt;
  Number number;
  number.whole = !point;
  if (c == 'E' || c == 'D') {
    in.Take();
    number.whole = false;
    std::string exponent = "e";
    c = in.PeekAfterBlanks();
    if (c == '+' || c == '-') {
      exponent.push_back(c);
      in.Take();
    }
    for (c = in.PeekAfterBlanks(); IsDigit(c); c = in.PeekAfterBlanks()) {
      exponent.push_back(c);
      in.Take();
    }
    if (IsDigit(exponent.back())) text += exponent;
  }
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  float single = 0;
  if (std::from_chars(first, text.data() + text.size(), single).ec ==
      std::errc::result_out_of_range) {
    // Out of range is either too large (a failure) or too small (zero).
    number.overflows = DecimalMagnitude(text) > 0;
    single = 0;
  }
  number.single = single;
  std::from_chars(first, text.data() + text.size(), number.value);
  return number;
}

std::optional<Number> ScanNumber(Scanner& in) {
  if (in.PeekAfterBlanks() == '&') return ScanPrefixed(in);
  return ScanDecimal(in);
}

void CheckTypeMark(Scanner& in, const Number& number) {
  auto within = [&](double low, double high) {
    return number.whole && number.value >= low && number.value <= high;
  };
  switch (in.Peek()) {
    case '%':
      if (!within(-32768.0, 32767.0)) Fail(FailureKind::kOverflow);
      break;
    case '&':
      if (!within(-2147483648.0, 2147483647.0)) Fail(FailureKind::kOverflow);
      break;
    default:  // ! and # change nothing; anything else ends the number
      break;
  }
}

}  // namespace

std::string_view CutCommandTail(std::string_view tail) {
  return tail.substr(0, tail.find_first_of(std::string_view("\r\0", 2)));
}

Text NormalizeCommandTail(std::string_view tail) { return Text(CutCommandTail(tail)).StripLeading().UpperAscii(); }

Real ReadSecondLineIndent(const Text& tail) {
  Scanner in(tail.Bytes());
  std::optional<Number> number = ScanNumber(in);
  if (!number) return 0;
  if (number->overflows) Fail(FailureKind::kOverflow);
  CheckTypeMark(in, *number);
  return number->single > 0 ? number->single : 0;
}

}  // namespace corvenda
