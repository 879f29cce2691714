#include "rewrap/rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "rewrap/rewrap.h"

namespace corvenda {
namespace {

// The width of the screen the rows are laid out for.
constexpr std::size_t kScreenWidth = 80;

// Copies a row of the rest into the result. Rows are a few dozen bytes: in
// 16-byte steps, the last one overlapping the one before, they take no
// library call, which costs more here than the copy itself.
void CopyRow(char* to, const char* from, std::size_t count) {
  if (count < 16) {
    std::memcpy(to, from, count);
    return;
  }
  for (std::size_t i = 0; i + 16 < count; i += 16) std::memcpy(to + i, from + i, 16);
  std::memcpy(to + count - 16, from + count - 16, 16);
}

// The column of the second screen row where the rest of a line that
// CutLongLine cut starts: column split + padding + 1 of the line, the
// description column moved by the indent the padding gave.
long RestColumn(const CutLine& cut) {
  return static_cast<long>(cut.split + cut.padding + 1) - static_cast<long>(kScreenWidth);
}

// Where the rows after the first end: the space each ends with, in the
// rest. From the rest's column a row holds `width` bytes up to column 60
// and `reach` bytes up to its last column. `length`: what the result takes
// before its rows; `cost(row)` adds what a row of the rest takes, checked
// against the length limit before the row is kept.
template <typename Cost>
std::vector<std::size_t> FindRowCuts(const CutLine& cut, std::size_t length, const Cost& cost) {
  const std::string_view tail = std::string_view(cut.collapsed).substr(cut.split);
  std::vector<std::size_t> cut_after;
  const long first = RestColumn(cut);
  const long width = kWrapColumn + 1 - first;
  const long reach = static_cast<long>(kScreenWidth) + 1 - first;
  std::size_t start = 0;  // where the row being cut starts in the rest
  if (width > 0) {
    const auto row_bytes = static_cast<std::size_t>(width);
    const auto long_word_bytes = static_cast<std::size_t>(reach - width);
    while (tail.size() - start > row_bytes) {
      std::size_t space = tail.substr(start, row_bytes).rfind(' ');
      if (space == std::string_view::npos) {
        // A word longer than a row is cut after when its space still falls
        // on the row; if not, the rest stays as it is.
        space = tail.substr(start + row_bytes, long_word_bytes).find(' ');
        if (space == std::string_view::npos) break;
        space += row_bytes;
      }
      // Only an indent below -13 can end a row past the screen's edge,
      // where it would take fewer than no spaces to fill.
      if (space + 1 > kScreenWidth) Fail(FailureKind::kIllegalFunctionCall);
      length += cost(tail.substr(start, space + 1));
      if (length > static_cast<std::size_t>(Text::kMaxLength)) Fail(FailureKind::kStringTooLong);
      cut_after.push_back(start + space);
      start += space + 1;
    }
  }
  return cut_after;
}

}  // namespace

Text RewrapEntryAllRows(Text line, Real indent) {
  if (line.Length() <= kWrapColumn) return line;

  CutLine cut = CutLongLine(std::move(line), indent);
  if (cut.split == 0) return Text::Adopt(std::move(cut.collapsed));

  // Each row takes a whole screen row of the result; the last part of the
  // rest takes its own bytes.
  const std::string_view tail = std::string_view(cut.collapsed).substr(cut.split);
  const std::vector<std::size_t> cut_after =
      FindRowCuts(cut, cut.split + cut.padding, [](std::string_view) { return kScreenWidth; });
  const std::size_t from_last = cut_after.empty() ? 0 : cut_after.back() + 1;
  const std::size_t length =
      cut.split + cut.padding + kScreenWidth * cut_after.size() + tail.size() - from_last;
  if (length > static_cast<std::size_t>(Text::kMaxLength)) Fail(FailureKind::kStringTooLong);

  // Spaces throughout, then the pieces copied in: one fill and a plain copy
  // a row are far cheaper than growing a string piece by piece.
  std::string rewrapped(length, ' ');
  char* out = rewrapped.data();
  std::memcpy(out, cut.collapsed.data(), cut.split);
  out += cut.split + cut.padding;
  std::size_t from = 0;
  for (const std::size_t row_end : cut_after) {
    const std::size_t row = row_end + 1 - from;
    CopyRow(out, tail.data() + from, row);
    out += kScreenWidth;
    from += row;
  }
  std::memcpy(out, tail.data() + from, tail.size() - from);
  return Text::Adopt(std::move(rewrapped));
}

Text RewrapEntryLines(Text line, Real indent, RuleContinuation continuation) {
  // The lines' rows are the all-rows rule's; a line that rule leaves whole
  // stays as it is.
  if (line.Length() <= kWrapColumn) return line;
  const Text kept = line;
  CutLine cut = CutLongLine(std::move(line), indent);
  if (cut.split == 0) return kept;

  const std::string_view head =
      WithoutTrailingSpaces(std::string_view(cut.collapsed).substr(0, cut.split));
  const std::string_view tail = std::string_view(cut.collapsed).substr(cut.split);
  // A continuation line: CR LF (ending the line before), the spaces up to
  // the rest's column, with the mark and a space in the last two of them.
  const auto lead = static_cast<std::size_t>(std::max(RestColumn(cut) - 1, 0L));
  const auto cost = [lead](std::string_view row) {
    const std::size_t text = WithoutTrailingSpaces(row).size();
    return text == 0 ? 0 : 2 + lead + text;
  };
  const std::vector<std::size_t> cut_after = FindRowCuts(cut, head.size(), cost);
  std::string lines(head);
  const auto add_row = [&](std::string_view row) {
    row = WithoutTrailingSpaces(row);
    if (row.empty()) return;
    lines += "\r\n";
    const std::size_t at = lines.size();
    lines.append(lead, ' ');
    if (continuation.mark != 0 && lead >= 3) {
      lines[at + lead - 2] = continuation.mark;
    }
    lines += row;
  };
  std::size_t from = 0;
  for (const std::size_t row_end : cut_after) {
    add_row(tail.substr(from, row_end + 1 - from));
    from = row_end + 1;
  }
  add_row(tail.substr(from));
  if (lines.size() > static_cast<std::size_t>(Text::kMaxLength)) Fail(FailureKind::kStringTooLong);
  return Text::Adopt(std::move(lines));
}

}  // namespace corvenda
