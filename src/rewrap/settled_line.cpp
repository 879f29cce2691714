#include "rewrap/settled_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_scan.h"
#include "base/failure.h"
#include "rewrap/rewrap.h"

namespace corvenda {
namespace {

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
  // does not fit in a line, every line is decided from its bytes, which fail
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
//   takes the collapse itself to decide;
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
//   reaches the line's end takes the collapse to decide.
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
  // the marks around the column decide it without a loop whose end varies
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
  // At most 59 bytes: a mask of the next word's marks decides it.
  const std::size_t pulled_back = std::min(end - rest, back_on_first_row);
  if ((spaces.Bits(rest) & ((std::uint64_t{1} << pulled_back) - 1)) != 0) return false;
  if (spaces.AnyPair(rest, end)) return false;
  const std::size_t cut = run_start - at + 1;
  const long padding = padding_base_[cut % 2] - static_cast<long>(cut);
  return static_cast<long>(rest - run_start) == 1 + padding;
}

}  // namespace corvenda
