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
    return static_cast<unsigned char>(Folded(x)) < static_cast<unsigned char>(Folded(y));
  });
}

// FNV-1a over the folded bytes.
std::size_t NameIndex::FoldedHash::operator()(std::string_view name) const {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
  return static_cast<std::size_t>(hash);
}

NameIndex::NameIndex(std::span<const std::string_view> names) {
  names_.reserve(names.size());
  for (const std::string_view name : names) Add(name);
}

void NameIndex::Add(std::string_view name) { names_.insert(name); }

bool NameIndex::Has(std::string_view name) const { return names_.contains(name); }

std::vector<FileEntry> FileEntriesOf(std::span<const std::string_view> lines, const Layout& layout) {
  std::vector<FileEntry> entries;
  for (std::size_t k = 0; k < lines.size() && k < layout.lines.size(); ++k) {
    if (layout.lines[k].role != LineRole::kEntry) continue;
    const std::string_view name = EntryName(lines[k]);
    if (NamesAFile(name)) entries.push_back({name, k});
  }
  return entries;
}

namespace {

// Names with their folded hashes, sorted by them: a board's areas hold
// thousands of names, and none is copied, nor put in a node of its own.
class HashedNames {
 public:
  void Add(std::string_view name) { names_.push_back({HashOf(name), name}); }
  void Sort() { std::sort(names_.begin(), names_.end(), [](const Hashed& a, const Hashed& b) { return a.hash < b.hash; }); }
  bool Has(std::string_view name) const {
    const std::uint64_t hash = HashOf(name);
    auto at = std::lower_bound(names_.begin(), names_.end(), hash,
                               [](const Hashed& hashed, std::uint64_t wanted) { return hashed.hash < wanted; });
    for (; at != names_.end() && at->hash == hash; ++at) {
      if (SameFileName(at->name, name)) return true;
    }
    return false;
  }

 private:
  struct Hashed {
    std::uint64_t hash;
    std::string_view name;
  };
  // A name of 8 bytes or more is hashed by its first and its last 8
  // bytes, folded 8 at a time (names equal as DOS compares them hash
  // alike; the few that collide are told apart by SameFileName); a shorter
  // one byte by byte.
  static std::uint64_t HashOf(std::string_view name) {
    if (name.size() < 8) {
      std::uint64_t hash = 14695981039346656037ull;
      for (const char c : name) hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
      return hash;
    }
    std::uint64_t first, last;
    std::memcpy(&first, name.data(), 8);
    std::memcpy(&last, name.data() + name.size() - 8, 8);
    const std::uint64_t mixed = (FoldedWord(first) * 0x9E3779B97F4A7C15ull) ^ FoldedWord(last) ^ name.size();
    return (mixed ^ (mixed >> 29)) * 0xBF58476D1CE4E5B9ull;
  }
  // The eight bytes with a to z as A to Z, bytes from 0x80 as they are.
  static std::uint64_t FoldedWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t low7 = word & ~kHighs;
    const std::uint64_t from_a = low7 + kOnes * (0x80 - 'a');
    const std::uint64_t past_z = low7 + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = from_a & ~past_z & ~word & kHighs;
    return word ^ (lower >> 2);
  }
  std::vector<Hashed> names_;
};

}  // namespace

NameMatch MatchNames(std::span<const std::string_view> lines, const Layout& layout,
                     std::span<const std::string_view> files) {
  HashedNames named;
  for (std::size_t k = 0; k < lines.size() && k < layout.lines.size(); ++k) {
    if (layout.lines[k].role == LineRole::kEntry) named.Add(EntryName(lines[k]));
  }
  named.Sort();
  NameMatch match;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!named.Has(files[k])) match.unlisted.push_back(k);
  }
  HashedNames present;
  for (const std::string_view file : files) present.Add(file);
  present.Sort();
  for (const FileEntry& entry : FileEntriesOf(lines, layout)) {
    if (!present.Has(entry.name)) match.without_file.push_back(entry);
  }
  return match;
}

}  // namespace corvenda
