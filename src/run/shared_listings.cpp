#include "run/shared_listings.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "base/failure.h"
#include "files/files.h"
#include "run/listing_diff.h"

namespace corvenda {
namespace {

// The loose key of each name, or nothing for a name that names no listing
// and for one that is no name at all (its line fails when its turn comes).
// `wild`: whether some name has no key, and so may lead anywhere.
std::vector<std::optional<std::string>> LooseKeys(std::span<const std::optional<Text>> names,
                                                  bool& wild) {
  std::vector<std::optional<std::string>> keys(names.size());
  wild = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i]) continue;
    try {
      keys[i] = LooseFileKey(names[i]->Bytes());
      if (!keys[i]) wild = true;
    } catch (const Failure&) {
    }
  }
  return keys;
}

}  // namespace

int HeldListing::ChangedLines() const {
  return CountChangedEntries(original, PairedEnds(), entries);
}

std::vector<std::uint64_t> HeldListing::PairedEnds() const {
  std::vector<std::uint64_t> paired(ends.begin(),
                                    ends.begin() + std::min(ends.size(), entries.size()));
  paired.resize(entries.size(), original.size());
  return paired;
}

std::string HeldListing::StoredBytes() const {
  std::size_t size = 0;
  for (const Text& entry : entries) size += entry.Bytes().size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const Text& entry : entries) {
    bytes += entry.Bytes();
    bytes += "\r\n";
  }
  return bytes;
}

void SharedListings::Learn(std::span<const std::optional<Text>> names,
                           const HostNameOf& host_name) {
  bool wild = false;
  const std::vector<std::optional<std::string>> keys = LooseKeys(names, wild);
  std::unordered_map<std::string, int> key_count;
  for (const std::optional<std::string>& key : keys) {
    if (key) ++key_count[*key];
  }
  std::unordered_map<std::string, std::vector<long long>> lines_of;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i]) continue;
    const bool may_share = wild || (keys[i] && key_count[*keys[i]] > 1);
    if (!may_share) continue;
    if (std::optional<std::string> name = host_name(*names[i])) {
      lines_of[*name].push_back(static_cast<long long>(i) + 1);
    }
  }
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
