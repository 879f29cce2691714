#include "rewrap/rewrap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_scan.h"
#include "base/failure.h"

namespace corvenda {
namespace {

// The width of the screen the rows are laid out for.
constexpr std::size_t kScreenWidth = 80;

// The bytes up to the first space of [from, end) go to `to`; gives how many
// they are. Eight bytes a step, as one word: words are short, and a byte
// at a time costs a branch per byte. Stores up to 8 bytes past the copied
// ones, which `to` must have room for.
std::size_t CopyWord(const char* from, const char* end, char* to) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kSpaces = kOnes * ' ';
  std::size_t copied = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - (from + copied) >= 8) {
      std::uint64_t word;
      std::memcpy(&word, from + copied, 8);
      std::memcpy(to + copied, &word, 8);
      // The lowest byte that was a space is the lowest one marked; the
      // marks above it may be wrong.
      const std::uint64_t blank = word ^ kSpaces;
      const std::uint64_t marks = (blank - kOnes) & ~blank & (kOnes << 7);
      if (marks != 0) return copied + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
      copied += 8;
    }
  }
  while (from + copied < end && from[copied] != ' ') {
    to[copied] = from[copied];
    ++copied;
  }
  return copied;
}

// Reduces every run of spaces that holds a column from 61 on to one space,
// as a left-to-right scan that rejoins the line at each such space: the part
// before the space and the part from it are both stripped of spaces at
// either end and joined again with one space. Each rejoin moves the columns
// behind it left by the number of bytes stripped before it, and those bytes
// pass under the scan without being looked at.
//
// Rebuilding the line at every space is quadratic on long lines. Instead
// the line is compacted into `out` in one pass: `out[front, kept)` holds
// the columns already scanned and `line[next, end)` the untouched rest,
// with kept <= next throughout, since a rejoin never adds more than the
// spaces it takes away. Each byte moves once, which keeps the pass linear.
//
// The result is as long as the line less the bytes taken away, which only
// grow. A caller that wants to know whether the result could be the line
// with at most `most_removed` bytes more gets false as soon as more are
// taken away, with `out` left unfinished.
bool CollapseSpaces(std::string_view line, std::string& out,
                    std::size_t most_removed = std::string::npos) {
  // Room for the words' eight-byte stores past the end.
  out.resize(line.size() + 8);
  char* to = out.data();
  const char* from = line.data();
  std::memcpy(to, from, kWrapColumn);
  std::size_t front = 0;
  std::size_t kept = kWrapColumn;
  std::size_t next = kWrapColumn;
  std::size_t end = line.size();

  while (next < end) {
    if (from[next] != ' ' && from[end - 1] != ' ' && kept > front && to[front] != ' ') {
      // Words parted by single spaces, with nothing to strip at either end,
      // are rejoined as they stand: copied whole up to the next two spaces.
      const auto stretch =
          static_cast<std::size_t>(FindPairOf(from + next, from + end, ' ') - (from + next));
      std::memcpy(to + kept, from + next, stretch);
      kept += stretch;
      next += stretch;
    } else {
      const std::size_t word = CopyWord(from + next, from + end, to + kept);
      kept += word;
      next += word;
    }
    if (next == end) break;

    const std::size_t column = kept - front + 1;
    while (kept > front && to[kept - 1] == ' ') --kept;
    while (front < kept && to[front] == ' ') ++front;
    next = static_cast<std::size_t>(SkipPast(from + next, from + end, ' ') - from);
    while (end > next && from[end - 1] == ' ') --end;

    const std::size_t stripped = (column - 1) - (kept - front);
    to[kept++] = ' ';
    // Mostly none: a call to copy nothing costs more than the test.
    if (stripped != 0) {
      const std::size_t passed = std::min(stripped, end - next);
      std::memcpy(to + kept, from + next, passed);
      kept += passed;
      next += passed;
    }
    if (front + (next - kept) + (line.size() - end) > most_removed) return false;
  }
  out.resize(kept);
  out.erase(0, front);
  return true;
}

// Whether two spaces stand in a row from `from` on.
bool HasDoubleSpace(std::string_view line, std::size_t from) {
  return from < line.size() && HasPairOf(line.data() + from, line.data() + line.size(), ' ');
}

// A line that does not start or end with a space and holds no two spaces in
// a row from column 60 on comes out of the collapse pass as it went in: every
// rejoin strips nothing and puts back the one space it took. Most listing
// lines are like that, and this test is far cheaper than the pass.
bool CollapseChangesNothing(std::string_view line) {
  if (line.front() == ' ' || line.back() == ' ') return false;
  return !HasDoubleSpace(line, kWrapColumn - 1);
}

// The column of the last space at or before column 60, or 0 when there is none.
std::size_t SplitColumn(std::string_view line) {
  std::string_view searched = line.substr(0, kWrapColumn);
  std::size_t space = searched.find_last_of(' ');
  return space == std::string_view::npos ? 0 : space + 1;
}

// A long line as both rules cut it: collapsed from column 61 on, the column
// of the space it is cut after (0 when there is none, and the line stays
// whole) and the spaces that follow the cut.
struct CutLine {
  std::string collapsed;
  std::size_t split = 0;
  std::size_t padding = 0;
};

// The spaces put after a cut after column `split`, so that the rest starts
// at column 94 + indent: 31 + indent + (62 - split), formed once and
// rounded once. Every use of the padding comes here, the table of the test
// of a settled line included, so that none can round it differently. Fails
// with kOverflow when the count does not fit in 16 bits; may be negative.
int Padding(std::size_t split, Real indent) {
  return ToInt16(31.0 + static_cast<double>(indent) + (62.0 - static_cast<double>(split)));
}

// The padding of a cut at `split` of a collapsed line of `size` bytes.
// Fails where RewrapEntry fails, the length of its result included.
std::size_t CutPadding(std::size_t split, std::size_t size, Real indent) {
  const int padding = Padding(split, indent);
  if (padding < 0) Fail(FailureKind::kIllegalFunctionCall);
  if (size + static_cast<std::size_t>(padding) > static_cast<std::size_t>(Text::kMaxLength)) {
    Fail(FailureKind::kStringTooLong);
  }
  return static_cast<std::size_t>(padding);
}

// The most spaces a cut can be given (after column 1), when no cut's
// padding can make the re-wrap fail by its value; nothing otherwise.
std::optional<std::size_t> MostPadding(Real indent) {
  try {
    const int most = Padding(1, indent);
    const int least = Padding(kWrapColumn, indent);
    if (least < 0) return std::nullopt;
    return static_cast<std::size_t>(most);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

CutLine CutLongLine(Text line, Real indent) {
  CutLine cut;
  cut.collapsed = std::move(line).Release();
  if (!CollapseChangesNothing(cut.collapsed)) {
    // Collapsed beside the line, then put back in the line's own buffer,
    // which it fits: the result keeps a buffer of the line's size.
    thread_local std::string collapsed;
    CollapseSpaces(cut.collapsed, collapsed);
    cut.collapsed.assign(collapsed);
  }
  cut.split = SplitColumn(cut.collapsed);
  // Without a space to cut at, cutting would split a word and padding
  // would push the file name off column 1, so the line stays whole.
  if (cut.split == 0) return cut;
  cut.padding = CutPadding(cut.split, cut.collapsed.size(), indent);
  return cut;
}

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

// Most long lines of a listing that a run went over are as it left them:
// no space at either end, the padding a run of spaces that holds column 61
// and starts by column 60, single spaces after it, and no space in the part
// of the rest that the collapse brings back to the first row. Such a line
// collapses to its head, one space and its rest, and is cut after that one
// space; it comes back as it is when the run is that space and the padding
// for the cut there. Gives nothing for a line of any other shape.
std::optional<bool> KeepsSettledLine(std::string_view line, Real indent) {
  if (line.front() == ' ' || line.back() == ' ' || line[kWrapColumn] != ' ') return std::nullopt;
  std::size_t run_start = kWrapColumn;
  while (run_start > 0 && line[run_start - 1] == ' ') --run_start;
  if (run_start == kWrapColumn) return std::nullopt;
  const std::size_t rest =
      static_cast<std::size_t>(SkipPast(line.data() + kWrapColumn, line.data() + line.size(), ' ') - line.data());
  const std::string_view after = line.substr(rest);
  const std::size_t back_on_first_row = kWrapColumn - 1 - run_start;
  if (after.substr(0, back_on_first_row).find(' ') != std::string_view::npos) return std::nullopt;
  if (HasDoubleSpace(after, 0)) return std::nullopt;
  const std::size_t run = rest - run_start;
  return run == 1 + CutPadding(run_start + 1, line.size() - run + 1, indent);
}

}  // namespace

Text RewrapEntry(Text line, Real indent) {
  if (line.Length() <= kWrapColumn) return line;

  CutLine cut = CutLongLine(std::move(line), indent);
  if (cut.split == 0) return Text::Adopt(std::move(cut.collapsed));

  // Built in a buffer of exactly its size: growing the old one would
  // double its capacity, and a listing of long lines would take up to
  // twice its size in memory.
  std::string rewrapped;
  rewrapped.reserve(cut.collapsed.size() + cut.padding);
  rewrapped.append(cut.collapsed, 0, cut.split);
  rewrapped.append(cut.padding, ' ');
  rewrapped.append(cut.collapsed, cut.split, std::string::npos);
  return Text::Adopt(std::move(rewrapped));
}

bool RewrapEntryKeeps(std::string_view bytes, Real indent) {
  if (bytes.size() <= static_cast<std::size_t>(kWrapColumn)) return true;
  if (const std::optional<bool> keeps = KeepsSettledLine(bytes, indent)) return *keeps;
  if (CollapseChangesNothing(bytes)) {
    const std::size_t split = SplitColumn(bytes);
    return split == 0 || CutPadding(split, bytes.size(), indent) == 0;
  }
  // The collapse goes to a buffer kept from call to call: most lines of a
  // listing that a run already went over are long ones it keeps. It is
  // given up once it has taken away more bytes than any padding puts back,
  // unless a padding could make the re-wrap fail, which must be found.
  thread_local std::string collapsed;
  const std::optional<std::size_t> most_padding = MostPadding(indent);
  if (!CollapseSpaces(bytes, collapsed, most_padding.value_or(std::string::npos))) return false;
  const std::size_t split = SplitColumn(collapsed);
  if (split == 0) return collapsed == bytes;
  const std::size_t padding = CutPadding(split, collapsed.size(), indent);
  const std::string_view kept(collapsed);
  return bytes.size() == kept.size() + padding && bytes.substr(0, split) == kept.substr(0, split) &&
         bytes.substr(split, padding).find_first_not_of(' ') == std::string_view::npos &&
         bytes.substr(split + padding) == kept.substr(split);
}

SettledLineTest::SettledLineTest(Real indent) : indent_(indent) {
  // Where a cut's padding could make the re-wrap fail, or the most of them
  // does not fit in a line, every line is told from its bytes, which fail
  // as the re-wrap does.
  const std::optional<std::size_t> most = MostPadding(indent);
  if (!most || *most > static_cast<std::size_t>(Text::kMaxLength)) return;
  // The padding falls by one a column but for the rounding, which goes
  // alike every other column: a cut after one even column and one odd one
  // give the table. Neither can fail where the padding after column 1, the
  // most, does not.
  for (const std::size_t cut : {2, 1}) {
    padding_base_[cut % 2] = Padding(cut, indent) + static_cast<long>(cut);
  }
  safe_length_ = static_cast<std::size_t>(Text::kMaxLength) - *most;
}

// The shapes of a long line:
// - a leading space goes with the collapse, or stays and is cut after, so
//   such a line changes; unless its first 61 bytes are all spaces, which
//   takes the collapse itself to tell;
// - no space at column 61 (byte 60), or one that follows a word ending in
//   column 60: a cut would put padding over column 60 or 61, so the line
//   stays only when it has no space to cut at and the collapse changes
//   nothing (no two spaces in a row from column 60 on, and a space at the
//   end only as the first from column 61 on);
// - a run of spaces from by column 60 over column 61: the line stays only
//   as a run went over it, its head, a run whose length is the padding's
//   and one space, then the rest single-spaced, with no space in the part
//   of it that the collapse would pull back onto the first row. A line of
//   any other such shape is cut elsewhere, or collapsed shorter. A run that
//   reaches the line's end takes the collapse to tell.
bool SettledLineTest::Keeps(std::string_view line, const ByteMask& spaces, std::size_t at) const {
  const std::size_t size = line.size();
  if (size <= static_cast<std::size_t>(kWrapColumn)) return true;
  if (size > safe_length_) return RewrapEntryKeeps(line, indent_);
  const std::size_t end = at + size;
  const std::size_t column_61 = at + kWrapColumn;
  if (spaces.At(at)) {
    return spaces.NextClear(at, column_61 + 1) > column_61 && RewrapEntryKeeps(line, indent_);
  }
  // The collapse takes a line's trailing spaces with the first space it
  // meets from column 61 on, and puts one back only when that is the last.
  const bool ends_blank = spaces.At(end - 1);
  const auto stays_whole = [&] {
    if (ends_blank && spaces.NextSet(column_61, end) != end - 1) return false;
    // A space to cut at, first: what most lines that change have.
    return !spaces.AnySet(at, column_61) && !spaces.AnyPair(column_61 - 1, end);
  };
  if (!spaces.At(column_61)) return stays_whole();
  // The run over column 61 mostly ends within 64 bytes either way, where
  // the marks around the column tell it without a loop whose end varies
  // from line to line.
  const std::uint64_t after = spaces.Bits(column_61);
  const std::size_t rest =
      ~after != 0 ? std::min(end, column_61 + static_cast<std::size_t>(std::countr_one(after)))
                  : spaces.NextClear(column_61, end);
  if (rest == end) return RewrapEntryKeeps(line, indent_);
  if (ends_blank) return false;
  // Byte `at` is no space, so the run stops above it; a line at the start
  // of the buffer has no word of marks before the column.
  const std::uint64_t before = column_61 >= 64 ? spaces.Bits(column_61 - 64) : ~0ull;
  const std::size_t run_start = ~before != 0
                                    ? column_61 - static_cast<std::size_t>(std::countl_one(before))
                                    : spaces.RunStart(at, column_61);
  if (run_start == column_61) return stays_whole();
  const std::size_t back_on_first_row = column_61 - 1 - run_start;
  // At most 59 bytes: a mask of the next word's marks tells it.
  const std::size_t pulled_back = std::min(end - rest, back_on_first_row);
  if ((spaces.Bits(rest) & ((std::uint64_t{1} << pulled_back) - 1)) != 0) return false;
  if (spaces.AnyPair(rest, end)) return false;
  const std::size_t cut = run_start - at + 1;
  const long padding = padding_base_[cut % 2] - static_cast<long>(cut);
  return static_cast<long>(rest - run_start) == 1 + padding;
}

namespace {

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

Text RewrapEntryLines(Text line, Real indent, ContinuationForm form) {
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
    if (form.mark != 0 && lead >= 3) {
      lines[at + lead - 2] = form.mark;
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
