#include "run/shared_listings.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "base/failure.h"
#include "files/files.h"
#include "listing/listing_diff.h"

namespace corvenda {
namespace {

// A number for each distinct word; two words share one only by chance,
// which the step after it sorts out.
std::uint64_t HashOf(std::string_view word) {
  return std::hash<std::string_view>{}(word);
}

// The lines whose number is shared by another line's.
std::unordered_set<long long> LinesSharing(
    const std::vector<std::pair<long long, std::uint64_t>>& numbers) {
  std::unordered_map<std::uint64_t, int> count;
  for (const auto& [line, number] : numbers) ++count[number];
  std::unordered_set<long long> sharing;
  for (const auto& [line, number] : numbers) {
    if (count[number] > 1) sharing.insert(line);
  }
  return sharing;
}

}  // namespace

SharedListings::HostNameOf SharedListings::HostNamesOf(FileSystem& files) {
  return [&files](const Text& name) -> std::optional<std::string> {
    try {
      return files.PatchName(name);
    } catch (const Failure&) {
      return std::nullopt;
    }
  };
}

void HeldListing::Keep(std::span<const ListingEntry> latest) {
  entries.assign(latest.begin(), latest.end());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    entries[k].end = k < ends.size() ? ends[k] : original.size();
  }
}

int HeldListing::ChangedLines() const {
  return CountChangedEntries(original, entries, line_ends);
}

std::string HeldListing::StoredBytes() const {
  const std::string_view line_end = LineEndBytes(line_ends);
  std::size_t size = 0;
  for (const ListingEntry& entry : entries) size += entry.text.Bytes().size() + line_end.size();
  std::string bytes;
  bytes.reserve(size);
  for (const ListingEntry& entry : entries) {
    if (entry.omitted) continue;
    bytes += entry.text.Bytes();
    if (!entry.unended) bytes += line_end;
  }
  return bytes;
}

void SharedListings::Learn(const EachListing& each_listing, const HostNameOf& host_name) {
  // The loose key of each name; a name that cannot be decided by its words
  // may lead anywhere, and has every name looked for. A name that is no
  // name at all fails when its turn comes.
  std::vector<std::pair<long long, std::uint64_t>> loose;
  bool wild = false;
  each_listing([&](long long line, const Text& name) {
    try {
      if (const std::optional<std::string> key = LooseFileKey(name.Bytes())) {
        loose.emplace_back(line, HashOf(*key));
      } else {
        wild = true;
      }
    } catch (const Failure&) {
    }
  });
  const std::unordered_set<long long> may_share = LinesSharing(loose);
  if (!wild && may_share.empty()) return;
  // Where those lead, as numbers first, then as names where they meet.
  std::vector<std::pair<long long, std::uint64_t>> found;
  each_listing([&](long long line, const Text& name) {
    if (!wild && !may_share.contains(line)) return;
    if (const std::optional<std::string> host = host_name(name))
      found.emplace_back(line, HashOf(*host));
  });
  const std::unordered_set<long long> meet = LinesSharing(found);
  if (meet.empty()) return;
  std::unordered_map<std::string, std::vector<long long>> lines_of;
  each_listing([&](long long line, const Text& name) {
    if (!meet.contains(line)) return;
    if (const std::optional<std::string> host = host_name(name)) lines_of[*host].push_back(line);
  });
  for (const auto& [name, lines] : lines_of) {
    if (lines.size() < 2) continue;
    for (const long long line : lines) shared_.emplace(line, name);
    last_naming_.emplace(name, lines.back());
  }
}

const std::string* SharedListings::SharedName(long long line) const {
  const auto found = shared_.find(line);
  return found == shared_.end() ? nullptr : &found->second;
}

bool SharedListings::LastNaming(long long line) const {
  const std::string* name = SharedName(line);
  return name != nullptr && last_naming_.at(*name) == line;
}

HeldListing* SharedListings::Held(const std::string& host_name) {
  for (auto& [name, listing] : held_) {
    if (name == host_name) return &listing;
  }
  return nullptr;
}

HeldListing& SharedListings::Hold(const std::string& host_name) {
  return held_.emplace_back(host_name, HeldListing{}).second;
}

void SharedListings::Release(const std::string& host_name) {
  std::erase_if(held_, [&](const auto& held) { return held.first == host_name; });
}

}  // namespace corvenda
