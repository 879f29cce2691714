#include "rewrap/rewrap.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/failure.h"

namespace corvenda {
namespace {

constexpr std::size_t kFirstCollapseColumn = kWrapColumn + 1;

// Reduces every run of spaces that holds a column from 61 on to one space,
// as a left-to-right scan that rejoins the line at each such space: the part
// before the space and the part from it are both stripped of spaces at
// either end and joined again with one space. Each rejoin moves the columns
// behind it left by the number of bytes stripped before it, and those bytes
// pass under the scan without being looked at.
//
// Rebuilding the line at every space is quadratic on long lines, so the
// current line is kept as `done[front..]`, the columns already scanned,
// followed by `line[next, end)`, the untouched rest of the original. Every
// byte enters `done` at most once, which keeps the whole pass linear.
std::string CollapseSpaces(std::string_view line) {
  std::string done;
  done.reserve(line.size());
  done.assign(line.substr(0, kWrapColumn));
  std::size_t front = 0;
  std::size_t next = kWrapColumn;
  std::size_t end = line.size();

  for (std::size_t column = kFirstCollapseColumn; column <= line.size() && next < end; ++column) {
    if (line[next] != ' ') {
      done.push_back(line[next++]);
      continue;
    }
    while (done.size() > front && done.back() == ' ') done.pop_back();
    while (front < done.size() && done[front] == ' ') ++front;
    while (next < end && line[next] == ' ') ++next;
    while (end > next && line[end - 1] == ' ') --end;

    std::size_t stripped = (column - 1) - (done.size() - front);
    done.push_back(' ');
    std::size_t passed = std::min(stripped, end - next);
    done.append(line.substr(next, passed));
    next += passed;
  }
  done.erase(0, front);
  done.append(line.substr(next, end - next));
  return done;
}

// The column of the last space at or before column 60, or 0 when there is none.
std::size_t SplitColumn(std::string_view line) {
  std::string_view searched = line.substr(0, kWrapColumn);
  std::size_t space = searched.find_last_of(' ');
  return space == std::string_view::npos ? 0 : space + 1;
}

}  // namespace

Text RewrapEntry(const Text& line, Real indent) {
  if (line.Length() <= kWrapColumn) return line;

  std::string collapsed = CollapseSpaces(line.Bytes());
  std::size_t split = SplitColumn(collapsed);
  // Without a space to cut at, cutting would split a word and padding
  // would push the file name off column 1, so the line stays whole.
  if (split == 0) return Text::Adopt(std::move(collapsed));

  // 31 + indent + (62 - split), formed once and rounded once.
  int padding = ToInt16(31.0 + static_cast<double>(indent) + (62.0 - static_cast<double>(split)));
  if (padding < 0) Fail(FailureKind::kIllegalFunctionCall);
  std::size_t length = collapsed.size() + static_cast<std::size_t>(padding);
  if (length > static_cast<std::size_t>(Text::kMaxLength)) Fail(FailureKind::kStringTooLong);

  collapsed.insert(split, static_cast<std::size_t>(padding), ' ');
  return Text::Adopt(std::move(collapsed));
}

}  // namespace corvenda
