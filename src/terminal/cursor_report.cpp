#include "terminal/cursor_report.h"

#include <algorithm>
#include <cstddef>

namespace corvenda {
namespace {

// More digits than any terminal has rows or columns.
constexpr std::size_t kMaxDigits = 5;

// Reads a number of 1 to kMaxDigits digits at `at` and moves past it.
std::optional<int> ReadNumber(std::string_view input, std::size_t& at) {
  const std::size_t start = at;
  int value = 0;
  while (at < input.size() && input[at] >= '0' && input[at] <= '9' && at - start < kMaxDigits) {
    value = value * 10 + (input[at] - '0');
    ++at;
  }
  if (at == start) return std::nullopt;
  return value;
}

bool Expect(std::string_view input, std::size_t& at, char wanted) {
  if (at >= input.size() || input[at] != wanted) return false;
  ++at;
  return true;
}

// The answer that starts at `start`, if one does.
std::optional<ScreenPoint> ReportAt(std::string_view input, std::size_t start) {
  std::size_t at = start;
  if (!Expect(input, at, '\x1b') || !Expect(input, at, '[')) return std::nullopt;
  const std::optional<int> row = ReadNumber(input, at);
  if (!row || !Expect(input, at, ';')) return std::nullopt;
  const std::optional<int> column = ReadNumber(input, at);
  if (!column || !Expect(input, at, 'R')) return std::nullopt;
  return ScreenPoint{std::max(*row, 1) - 1, std::max(*column, 1) - 1};
}

}  // namespace

std::optional<ScreenPoint> FindCursorReport(std::string_view input) {
  for (std::size_t start = input.find('\x1b'); start != std::string_view::npos;
       start = input.find('\x1b', start + 1)) {
    if (auto report = ReportAt(input, start)) return report;
  }
  return std::nullopt;
}

}  // namespace corvenda
