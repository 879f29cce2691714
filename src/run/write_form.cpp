#include "run/write_form.h"

#include <algorithm>
#include <utility>

#include "forms/form_writer.h"
#include "layouts/layout.h"

namespace corvenda {

WrittenForm WriteForm(Listing& listing, const Rewriting& rewriting, std::string_view name) {
  const std::optional<FormShape>& shape =
      rewriting.board ? ShapeOf(*rewriting.board) : std::optional<FormShape>();
  const Layout layout = ReadLayout(LinesOf(listing), shape ? &shape->layout : nullptr);
  // The texts change below: a refusal names the line as read.
  const std::vector<std::size_t> first_lines = KeepRowsTogether(listing, layout);
  const std::string_view line_end = LineEndBytes(listing.line_ends);
  WrittenForm written;
  written.rows.resize(first_lines.size());
  for (std::size_t k = 0; k < first_lines.size(); ++k) {
    ListingEntry& entry = listing.entries[k];
    const std::vector<std::string_view> rows = RowsOf(entry, listing.line_ends);
    const LineReading& first = layout.lines[first_lines[k]];
    FormedLines formed = rewriting.board ? WriteInForm(*rewriting.board, rows, first, layout,
                                                       rewriting.width, line_end)
                                         : WriteUnwrapped(rows, first, layout);
    if (!formed.refusal.empty()) {
      written.work.left = true;
      written.work.said.push_back(std::string(name) + " line " + std::to_string(first_lines[k] + 1) +
                                  ": " + formed.refusal);
      return written;
    }
    if (!formed.text) {
      entry.omitted = true;
      continue;
    }
    entry.text = Text::Adopt(std::move(*formed.text));
    written.rows[k] = formed.rows;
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

int CountRewritten(Listing& listing, std::span<const std::size_t> rows) {
  int changed = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ListingEntry& entry = listing.entries[k];
    entry.exact = listing.StandsAsStored(k);
    if (!entry.exact) changed += std::max<int>(entry.read_lines, static_cast<int>(rows[k]));
  }
  return changed;
}

}  // namespace corvenda
