/*
 * Sifts a directory's entries down to those a listing may name, sets the listing's lines against
 * their names, and puts the two counts of differences into words. The findings point into the
 * caller's entries, which must stay in place while they are used.
 */
#include "run/area_files.h"

#include <algorithm>
#include <utility>

namespace corvenda {
namespace {

// Files of a board that its tools keep beside the files, not for callers.
constexpr std::string_view kNotTheAreas[] = {"FILES.BBS", "FILE_ID.DIZ", "DESCRIPT.ION", "TRANS.TBL",
                                             "FLSEARCH.CTL"};

bool IsTheAreas(const DirectoryEntry& entry, std::string_view to) {
  // The test for an empty name must come before front(), which needs at least one character.
  if (!entry.regular || entry.hidden || entry.name.empty() || entry.name.front() == '.') return false;
  if (!to.empty() && SameFileName(entry.name, to)) return false;
  return std::none_of(std::begin(kNotTheAreas), std::end(kNotTheAreas),
                      [&](std::string_view name) { return SameFileName(entry.name, name); });
}

}  // namespace

std::vector<DirectoryEntry> AreaFilesOf(std::vector<DirectoryEntry> entries, std::string_view to) {
  // Erasing in place keeps the remaining entries in their order.
  std::erase_if(entries, [to](const DirectoryEntry& entry) { return !IsTheAreas(entry, to); });
  return entries;
}

std::vector<std::string_view> NamesOf(std::span<const DirectoryEntry> files) {
  std::vector<std::string_view> names;
  names.reserve(files.size());
  for (const DirectoryEntry& file : files) names.push_back(file.name);
  return names;
}

FilesFindings CompareWithFiles(std::span<const std::string_view> lines, const Layout& layout,
                               std::span<const DirectoryEntry> files) {
  NameMatch match = MatchNames(lines, layout, NamesOf(files));
  FilesFindings findings;
  // NamesOf keeps one name per file in the same order, so index k among the names is also the
  // file's index.
  for (const std::size_t k : match.unlisted) findings.not_listed.push_back(&files[k]);
  findings.without_file = std::move(match.without_file);
  return findings;
}

std::string FindingsWords(long long not_listed, long long without_file) {
  std::string words;
  if (not_listed > 0) words = Counted(not_listed, "file not listed", "files not listed");
  if (without_file > 0) {
    // The comma goes in only after a first part: counts 0 and 1 give the second part alone.
    if (!words.empty()) words += ", ";
    words += Counted(without_file, "entry without its file", "entries without their files");
  }
  return words;
}

}  // namespace corvenda
