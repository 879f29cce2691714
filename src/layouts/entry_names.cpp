/*
 * Takes the name off the front of each listing entry and pairs it with the files of a directory,
 * ASCII case ignored. MatchNames builds a NameIndex over the file names, then looks up each
 * entry's name and marks the files it covers. HashOf folds case a word at a time and must agree
 * with the byte-wise Folded behind SameFileName, or equal names would start probing at different
 * slots. Results hold views, so the bytes of the lines must outlive them.
 */
#include "layouts/entry_names.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "layouts/columns.h"

namespace corvenda {
namespace {

char Folded(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte; }

}  // namespace

std::string_view EntryName(std::string_view line) {
  // With no blank the whole line is the name; a line that starts with a blank gives an empty one.
  const auto blank = std::find_if(line.begin(), line.end(), IsBlank);
  return line.substr(0, static_cast<std::size_t>(blank - line.begin()));
}

bool NamesAFile(std::string_view name) { return name.find('.') != std::string_view::npos; }

std::string FileNameKey(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), Folded);
  return key;
}

bool SameFileName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Folded(x) == Folded(y); });
}

bool NameBefore(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Compared as unsigned, since a signed char would sort bytes from 0x80 before the ASCII ones.
    return static_cast<unsigned char>(Folded(x)) < static_cast<unsigned char>(Folded(y));
  });
}

namespace {

// The eight bytes with a to z as A to Z, bytes from 0x80 as they are.
std::uint64_t FoldedWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const std::uint64_t low7 = word & ~kHighs;
  // With the high bits cleared, no sum carries into the next byte: 0x7F + 0x1F is 0x9E. Adding
  // 0x1F sets the high bit from 'a' (0x61) on, adding 5 sets it from '{' (0x7B) on, so the two
  // together mark a to z; ~word drops the bytes from 0x80.
  const std::uint64_t from_a = low7 + kOnes * (0x80 - 'a');
  const std::uint64_t past_z = low7 + kOnes * (0x80 - 'z' - 1);
  const std::uint64_t lower = from_a & ~past_z & ~word & kHighs;
  // Shifted by 2, the mark 0x80 becomes 0x20, the bit between the cases: 0x61 turns into 0x41.
  return word ^ (lower >> 2);
}

std::uint64_t Mixed(std::uint64_t hash) {
  // A product carries bits upward only; the shifts bring high bits down to the low ones that pick
  // a slot.
  hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ull;
  return hash ^ (hash >> 27);
}

}  // namespace

// Eight folded bytes at a time, the last ones padded with zeros (which
// fold to themselves), and the size: a DOS name is one or two words.
std::uint64_t NameIndex::HashOf(std::string_view name) {
  std::uint64_t hash = name.size() * 0x9E3779B97F4A7C15ull;
  std::size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + at, 8);
    hash = Mixed(hash ^ FoldedWord(word));
  }
  if (at < name.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, name.size() - at);
    hash = Mixed(hash ^ FoldedWord(word));
  }
  return hash;
}

NameIndex::NameIndex(std::span<const std::string_view> names) {
  names_.reserve(names.size());
  for (const std::string_view name : names) Add(name);
}

void NameIndex::Add(std::string_view name) {
  // Growing comes before the new name is stored, so Grow places just the older ones. Sixteen slots
  // take eight names; the ninth, 2 * 9 > 16, doubles them. The free half is what ends a probe.
  if (2 * (names_.size() + 1) > slots_.size()) Grow();
  // A name already present gets a second place, so ForEachSame reports both.
  names_.push_back({HashOf(name), name});
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = names_.back().hash & mask;
  while (slots_[slot] != 0) slot = (slot + 1) & mask;
  slots_[slot] = static_cast<std::uint32_t>(names_.size());
}

void NameIndex::Grow() {
  std::size_t size = slots_.empty() ? 16 : 2 * slots_.size();
  while (size < 2 * (names_.size() + 1)) size *= 2;
  slots_.assign(size, 0);
  const std::size_t mask = size - 1;
  // The mask has changed, so the names are placed anew, from their stored hashes.
  for (std::size_t k = 0; k < names_.size(); ++k) {
    std::size_t slot = names_[k].hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(k + 1);
  }
}

bool NameIndex::Has(std::string_view name) const {
  bool found = false;
  ForEachSame(name, [&found](std::size_t) { found = true; });
  return found;
}

std::vector<FileEntry> FileEntriesOf(std::span<const std::string_view> lines, const Layout& layout) {
  std::vector<FileEntry> entries;
  for (std::size_t k = 0; k < lines.size() && k < layout.lines.size(); ++k) {
    if (layout.lines[k].role != LineRole::kEntry) continue;
    const std::string_view name = EntryName(lines[k]);
    if (NamesAFile(name)) entries.push_back({name, k});
  }
  return entries;
}

// One pass over the entries against an index of the files, each file
// marked by every entry that names it.
NameMatch MatchNames(std::span<const std::string_view> lines, const Layout& layout,
                     std::span<const std::string_view> files) {
  const NameIndex present(files);
  std::vector<char> listed(files.size(), 0);
  NameMatch match;
  for (std::size_t k = 0; k < lines.size() && k < layout.lines.size(); ++k) {
    if (layout.lines[k].role != LineRole::kEntry) continue;
    const std::string_view name = EntryName(lines[k]);
    bool found = false;
    present.ForEachSame(name, [&](std::size_t file) {
      listed[file] = 1;
      found = true;
    });
    if (!found && NamesAFile(name)) match.without_file.push_back({name, k});
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!listed[k]) match.unlisted.push_back(k);
  }
  return match;
}

}  // namespace corvenda
