#include "run/write_form.h"

#include <algorithm>
#include <utility>

#include "forms/form_writer.h"
#include "layouts/layout.h"

namespace corvenda {
namespace {

std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(' ')); }

}  // namespace

WrittenForm WriteForm(Listing& listing, const Rewriting& rewriting, std::string_view name) {
  const std::optional<FormShape>& shape =
      rewriting.board ? ShapeOf(*rewriting.board) : std::optional<FormShape>();
  const Layout layout = ReadLayout(LinesOf(listing), shape ? &shape->layout : nullptr);
  // The texts change below: a refusal names the line as read.
  const std::vector<std::size_t> first_lines = KeepRowsTogether(listing, layout);
  const std::string_view line_end = LineEndBytes(listing.line_ends);
  WrittenForm written;
  written.rows.resize(first_lines.size());
  int unfit = 0;
  std::vector<std::string_view> rows;
  for (std::size_t k = 0; k < first_lines.size(); ++k) {
    ListingEntry& entry = listing.entries[k];
    // An entry taken out (--drop-missing) is no part of the form.
    if (entry.omitted) continue;
    RowsOf(entry, listing.line_ends, rows);
    const LineReading& first = layout.lines[first_lines[k]];
    FormedLines formed = rewriting.board ? WriteInForm(*rewriting.board, rows, first, layout,
                                                       rewriting.width, line_end)
                                         : WriteUnwrapped(rows, first, layout);
    if (!formed.refusal.empty()) {
      // Every entry the form cannot hold is named, and the listing left.
      ++unfit;
      written.work.said.push_back(std::string(name) + " line " + std::to_string(first_lines[k] + 1) +
                                  ": " + std::string(NameOf(rows[0])) + ": " + formed.refusal);
      continue;
    }
    if (!formed.text) {
      entry.omitted = true;
      continue;
    }
    entry.text = Text::Adopt(std::move(*formed.text));
    written.rows[k] = formed.rows;
  }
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
