#include "run/write_form.h"

#include <algorithm>
#include <utility>

#include "base/failure.h"
#include "base/text.h"
#include "forms/form_writer.h"
#include "layouts/layout.h"

namespace corvenda {
namespace {

std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(' ')); }

// The line each entry begins with: an entry is its line and the
// continuation lines that the layout reads under it, as KeepRowsTogether
// keeps them, and fails as it does where they would be too long for a
// text together.
std::vector<std::size_t> FirstLinesOf(const Listing& listing, const Layout& layout,
                                      std::string_view line_end) {
  std::vector<std::size_t> first_lines;
  std::size_t joined = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(listing.count); ++k) {
    const std::size_t bytes = listing.entries[k].text.Bytes().size();
    if (!first_lines.empty() && layout.lines[k].role == LineRole::kContinuation) {
      joined += line_end.size() + bytes;
      if (joined > static_cast<std::size_t>(Text::kMaxLength)) Fail(FailureKind::kStringTooLong);
      continue;
    }
    first_lines.push_back(k);
    joined = bytes;
  }
  return first_lines;
}

std::string Joined(std::span<const std::string_view> rows, std::string_view line_end) {
  std::string joined(rows[0]);
  for (const std::string_view row : rows.subspan(1)) {
    joined += line_end;
    joined += row;
  }
  return joined;
}

}  // namespace

WrittenForm WriteForm(Listing& listing, const Rewriting& rewriting, std::string_view name) {
  const std::optional<FormShape>& shape =
      rewriting.board ? ShapeOf(*rewriting.board) : std::optional<FormShape>();
  // A form takes what each line is, and the continuation's style.
  const Layout layout = ReadLayout(LinesOf(listing), shape ? &shape->layout : nullptr, LayoutDepth::kLines);
  const std::string_view line_end = LineEndBytes(listing.line_ends);
  const std::vector<std::size_t> first_lines = FirstLinesOf(listing, layout, line_end);
  WrittenForm written;
  written.rows.resize(first_lines.size());
  int unfit = 0;
  // An entry's rows are its lines as they were read, taken where they
  // stand: kept from entry to entry, so that their memory is taken once.
  thread_local std::vector<std::string_view> rows;
  // The memory of the text an entry written had, for the next one's.
  std::string spare;
  for (std::size_t k = 0; k < first_lines.size(); ++k) {
    const std::size_t first = first_lines[k];
    const std::size_t end =
        k + 1 < first_lines.size() ? first_lines[k + 1] : static_cast<std::size_t>(listing.count);
    rows.clear();
    for (std::size_t line = first; line < end; ++line) rows.push_back(listing.entries[line].text.Bytes());
    const std::span<const LineReading> readings(layout.lines.data() + first, end - first);
    // An entry taken out (--drop-missing) is no part of the form.
    const bool dropped = listing.entries[first].omitted;
    FormedLines formed;
    if (!dropped) {
      formed = rewriting.board ? WriteInForm(*rewriting.board, rows, readings, layout, rewriting.width,
                                             line_end, std::move(spare))
                               : WriteUnwrapped(rows, readings, layout, std::move(spare));
    }
    // An entry the form does not write keeps its lines, as one text.
    std::optional<std::string> kept_rows;
    if (!formed.text && rows.size() > 1) kept_rows = Joined(rows, line_end);
    if (!formed.refusal.empty()) {
      // Every entry the form cannot hold is named, and the listing left.
      ++unfit;
      written.work.said.push_back(std::string(name) + " line " + std::to_string(first + 1) + ": " +
                                  std::string(NameOf(rows[0])) + ": " + formed.refusal);
    }
    // The entry's lines become entry k, as KeepRowsTogether makes them;
    // the lines of the entries before are done with.
    ListingEntry& entry = listing.entries[k];
    if (k != first) std::swap(entry, listing.entries[first]);
    if (end - first > 1) {
      const ListingEntry& last = listing.entries[end - 1];
      entry.exact = false;
      entry.end = last.end;
      entry.unended = last.unended;
      entry.read_lines += static_cast<int>(end - first - 1);
    }
    if (kept_rows) entry.text = Text::Adopt(std::move(*kept_rows));
    if (!formed.refusal.empty()) continue;
    if (!formed.text) {
      entry.omitted = true;
      continue;
    }
    spare = std::move(entry.text).Release();
    entry.text = Text::Adopt(std::move(*formed.text));
    written.rows[k] = formed.rows;
  }
  listing.count = static_cast<int>(first_lines.size());
  if (unfit > 0) {
    written.work.left = true;
    written.work.said.push_back(std::string(name) + ": " + std::to_string(unfit) +
                                (unfit == 1 ? " entry " : " entries ") +
                                std::string(BoardName(*rewriting.board)) +
                                "'s import cannot read whole; left as it is");
  }
  return written;
}

void PairWithTarget(Listing& listing, std::string target, std::span<const std::size_t> rows) {
  listing.original = std::move(target);
  const std::string_view old_file = listing.original;
  std::size_t at = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    for (std::size_t r = 0; r < rows[k] && at < old_file.size(); ++r) {
      at = std::min(old_file.find('\n', at), old_file.size() - 1) + 1;
    }
    listing.entries[k].end = at;
  }
}

int CountRewritten(Listing& listing, std::span<const std::size_t> rows, bool against_target) {
  int changed = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ListingEntry& entry = listing.entries[k];
    entry.exact = listing.StandsAsStored(k);
    if (entry.exact) continue;
    const int written = static_cast<int>(rows[k]);
    changed += against_target ? written : std::max<int>(entry.read_lines, written);
  }
  return changed;
}

}  // namespace corvenda
