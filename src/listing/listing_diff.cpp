#include "listing/listing_diff.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace corvenda {
namespace {

constexpr int kContext = 3;

// Where entry k's old form ends: at its line end, or for the last entry
// at the end of the file, whatever follows its line end going with it.
std::size_t OldEnd(std::string_view old_file, std::span<const ListingEntry> entries,
                   std::size_t k) {
  return k + 1 == entries.size() ? old_file.size() : static_cast<std::size_t>(entries[k].end);
}

// A file's lines as diff(1) sees them, each ended by its LF (the last one
// may lack it), and whether a change touches each: it overlaps an entry
// that changes, or starts right after a changed entry whose old form does
// not end in LF (its new form does: the line end is the change's). So the
// lines that no change touches start and end at line ends that both files
// share, and are the same in both.
//
// A line of the new file is not held as the file: it is the part of an
// entry up to an LF, or its last part, which the CR LF that stores it
// follows.
struct DiffLine {
  std::string_view bytes;
  bool changed;
  bool line_end_follows = false;
};

struct Edit {
  char kind;  // ' ', '-' or '+'
  DiffLine line;
};

// `ends[k]`: where entry k's form ends in `file`.
std::vector<DiffLine> OldLinesOf(std::string_view file, const std::vector<std::size_t>& ends,
                                 const std::vector<bool>& changed,
                                 const std::vector<bool>& new_line_end) {
  std::vector<DiffLine> lines;
  std::size_t entry = 0;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = std::min(file.find('\n', at), file.size() - 1) + 1;
    // Every entry that has a byte in [at, end).
    while (entry < ends.size() && ends[entry] <= at) ++entry;
    bool overlaps_change = entry > 0 && ends[entry - 1] == at && new_line_end[entry - 1];
    for (std::size_t k = entry; k < ends.size(); ++k) {
      overlaps_change = overlaps_change || changed[k];
      if (ends[k] >= end) break;
    }
    lines.push_back(DiffLine{file.substr(at, end - at), overlaps_change});
    at = end;
  }
  return lines;
}

// The new file's lines: each entry ends one with its line end, so no line
// holds bytes of two entries.
std::vector<DiffLine> NewLinesOf(std::span<const ListingEntry> entries, const std::vector<bool>& changed,
                                 const std::vector<bool>& new_line_end) {
  std::vector<DiffLine> lines;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (entries[k].omitted) continue;
    const std::string_view entry = entries[k].text.Bytes();
    bool changed_line = changed[k] || (k > 0 && new_line_end[k - 1]);
    std::size_t at = 0;
    for (std::size_t lf = entry.find('\n'); lf != std::string_view::npos; lf = entry.find('\n', at)) {
      lines.push_back(DiffLine{entry.substr(at, lf + 1 - at), changed_line});
      changed_line = changed[k];
      at = lf + 1;
    }
    if (at < entry.size() || !entries[k].unended) {
      lines.push_back(DiffLine{entry.substr(at), changed_line, !entries[k].unended});
    }
  }
  return lines;
}

// The lines that no change touches are the same in both files and in the
// same order; between two of them stand the removed and the added lines.
std::vector<Edit> Edits(const std::vector<DiffLine>& old_lines,
                        const std::vector<DiffLine>& new_lines) {
  std::vector<Edit> edits;
  std::size_t o = 0;
  std::size_t n = 0;
  while (o < old_lines.size() || n < new_lines.size()) {
    while (o < old_lines.size() && old_lines[o].changed) edits.push_back({'-', old_lines[o++]});
    while (n < new_lines.size() && new_lines[n].changed) edits.push_back({'+', new_lines[n++]});
    if (o < old_lines.size() && n < new_lines.size()) {
      edits.push_back({' ', old_lines[o]});
      ++o;
      ++n;
    } else {
      // Only changed lines can be left on one side, and those are taken above.
      while (o < old_lines.size()) edits.push_back({'-', old_lines[o++]});
      while (n < new_lines.size()) edits.push_back({'+', new_lines[n++]});
    }
  }
  return edits;
}

std::string Range(int start, int count) {
  // diff(1) names an empty range by the line before it.
  std::string range = std::to_string(count == 0 ? start - 1 : start);
  if (count != 1) range += "," + std::to_string(count);
  return range;
}

// The hunks over `edits`: each change with up to three lines of context on
// either side, changes closer than that sharing a hunk. A line of the new
// file that ends an entry gets `line_end`.
void AddHunks(const std::vector<Edit>& edits, std::string_view line_end, const DiffSink& sink) {
  const int size = static_cast<int>(edits.size());
  int old_line = 1;
  int new_line = 1;
  int at = 0;
  while (at < size) {
    // Find the next change, then the hunk's start kContext lines before it.
    int change = at;
    int old_at = old_line;
    int new_at = new_line;
    while (change < size && edits[static_cast<std::size_t>(change)].kind == ' ') {
      ++change;
      ++old_at;
      ++new_at;
    }
    if (change == size) return;
    const int lead = std::min(kContext, change - at);
    int start = change - lead;
    old_at -= lead;
    new_at -= lead;

    // The hunk ends kContext lines after its last change, unless another
    // change follows within twice that.
    int end = change;
    int last_change = change;
    while (end < size) {
      if (edits[static_cast<std::size_t>(end)].kind != ' ') {
        last_change = end;
      } else if (end - last_change > 2 * kContext) {
        break;
      }
      ++end;
    }
    end = std::min(end, last_change + 1 + kContext);

    int old_count = 0;
    int new_count = 0;
    for (int i = start; i < end; ++i) {
      const char kind = edits[static_cast<std::size_t>(i)].kind;
      if (kind != '+') ++old_count;
      if (kind != '-') ++new_count;
    }
    sink("@@ -" + Range(old_at, old_count) + " +" + Range(new_at, new_count) + " @@\n");
    std::string line;
    for (int i = start; i < end; ++i) {
      const Edit& edit = edits[static_cast<std::size_t>(i)];
      line.assign(1, edit.kind);
      line += edit.line.bytes;
      if (edit.line.line_end_follows) line += line_end;
      const bool ended = line.back() == '\n';
      if (!ended) line += '\n';
      sink(line);
      if (!ended) sink("\\ No newline at end of file\n");
    }
    old_line = old_at + old_count;
    new_line = new_at + new_count;
    at = end;
  }
}

}  // namespace

bool EntryChanged(std::string_view old_file, std::span<const ListingEntry> entries,
                  std::size_t k, LineEnds ends) {
  const std::string_view line_end = LineEndBytes(ends);
  const std::size_t start = k == 0 ? 0 : static_cast<std::size_t>(entries[k - 1].end);
  const std::string_view old_form = old_file.substr(start, OldEnd(old_file, entries, k) - start);
  if (entries[k].omitted) return !old_form.empty();
  const std::string_view bytes = entries[k].text.Bytes();
  if (entries[k].unended) return old_form != bytes;
  return old_form.size() != bytes.size() + line_end.size() || !old_form.starts_with(bytes) ||
         !old_form.ends_with(line_end);
}

int CountChangedEntries(std::string_view old_file, std::span<const ListingEntry> entries,
                        LineEnds ends) {
  int count = 0;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (EntryChanged(old_file, entries, k, ends)) ++count;
  }
  return count;
}

void ListingDiff(std::string_view name, std::string_view old_file,
                 std::span<const ListingEntry> entries, LineEnds ends, const DiffSink& sink) {
  const std::size_t count = entries.size();
  std::vector<std::size_t> old_ends(count);
  std::vector<bool> changed(count);
  std::vector<bool> new_line_end(count);
  bool any_change = false;
  for (std::size_t k = 0; k < count; ++k) {
    old_ends[k] = OldEnd(old_file, entries, k);
    changed[k] = EntryChanged(old_file, entries, k, ends);
    new_line_end[k] = changed[k] && !entries[k].omitted && old_ends[k] > 0 &&
                      old_file[old_ends[k] - 1] != '\n';
    any_change = any_change || changed[k];
  }
  if (!any_change) return;
  sink("--- " + std::string(name) + "\n");
  sink("+++ " + std::string(name) + "\n");
  AddHunks(Edits(OldLinesOf(old_file, old_ends, changed, new_line_end),
                 NewLinesOf(entries, changed, new_line_end)),
           LineEndBytes(ends), sink);
}

}  // namespace corvenda
