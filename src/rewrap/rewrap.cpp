#include "rewrap/rewrap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/byte_scan.h"
#include "base/failure.h"

namespace corvenda {
namespace {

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

}  // namespace

// Rebuilding the line at every space is quadratic on long lines. Instead
// the line is compacted into `out` in one pass: `out[front, kept)` holds
// the columns already scanned and `line[next, end)` the untouched rest,
// with kept <= next throughout, since a rejoin never adds more than the
// spaces it takes away. Each byte moves once, which keeps the pass linear.
bool CollapseSpaces(std::string_view line, std::string& out, std::size_t most_removed) {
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

}  // namespace corvenda
