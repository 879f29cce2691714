// The host's file system as the run sees it, written once for both hosts.
// `Host` is what differs: how a DOS name is found on the host, and the
// host's calls that open and store a file by what the finding gave.
//
//   Host::Path      where a name leads
//   Host::Status    what a file was when it was opened for reading
//   Host::Session   what the stores of one run learn once
//   Host::Find(name), Host::OpenInput(path, Status*),
//   Host::OpenStore(path, const Status*, Session&), Host::CheckStore(path, const Status*),
//   Host::PatchName(path), Host::ReadDirectory(path),
//   Host::OpenEntry(directory name, entry name),
//   Host::ReadEntryFacts(directory name, entry)
//
// A null status: the file was not loaded under that name, so there is no
// state of it to compare with.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "files/files.h"
#include "files/last_read.h"

namespace corvenda {

template <typename Host>
class HostFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    last_read_.Forget();
    Loaded loaded{Host::Find(name), {}};
    std::unique_ptr<InputFile> file = Host::OpenInput(loaded.path, &loaded.status);
    last_read_.Remember(name, loaded);
    return file;
  }
  // A listing loaded under the same name is not looked for again: what its
  // name led to and what it was then are known.
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    if (const Loaded* loaded = last_read_.Find(name)) {
      return Host::OpenStore(loaded->path, &loaded->status, session_);
    }
    return Host::OpenStore(Host::Find(name), nullptr, session_);
  }
  void CheckStorable(const Text& name) override {
    if (const Loaded* loaded = last_read_.Find(name))
      return Host::CheckStore(loaded->path, &loaded->status);
    Host::CheckStore(Host::Find(name), nullptr);
  }
  std::string PatchName(const Text& name) override {
    if (const Loaded* loaded = last_read_.Find(name)) return Host::PatchName(loaded->path);
    return Host::PatchName(Host::Find(name));
  }
  // Both hosts give the entries in one order, whatever their directories'.
  // The names are sorted, not the entries, which are large to move.
  std::vector<DirectoryEntry> ReadDirectory(const Text& directory,
                                            EntryFacts facts = EntryFacts::kSizesAndTimes) override {
    std::vector<DirectoryEntry> found = Host::ReadDirectory(Host::Find(directory), facts);
    std::vector<DirectoryEntry> entries;
    entries.reserve(found.size());
    for (const std::size_t k : ByName(found)) entries.push_back(std::move(found[k]));
    return entries;
  }
  std::unique_ptr<InputFile> OpenEntry(const Text& directory, std::string_view entry) override {
    return Host::OpenEntry(directory, entry);
  }
  void ReadEntryFacts(const Text& directory, DirectoryEntry& entry) override {
    Host::ReadEntryFacts(directory, entry);
  }

 private:
  struct Loaded {
    typename Host::Path path;
    typename Host::Status status;
  };

  // The places of the entries in the order of their names' bytes. Each is
  // sorted by its first eight bytes as a number, most names told apart so
  // without a comparison of their own.
  static std::vector<std::size_t> ByName(const std::vector<DirectoryEntry>& found) {
    struct Keyed {
      std::uint64_t first;
      std::size_t place;
    };
    std::vector<Keyed> keyed(found.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
      std::uint64_t first = 0;
      const std::string& name = found[k].name;
      for (std::size_t at = 0; at < 8; ++at) {
        first = (first << 8) | (at < name.size() ? static_cast<unsigned char>(name[at]) : 0u);
      }
      keyed[k] = {first, k};
    }
    std::sort(keyed.begin(), keyed.end(), [&found](const Keyed& a, const Keyed& b) {
      if (a.first != b.first) return a.first < b.first;
      return found[a.place].name < found[b.place].name;
    });
    std::vector<std::size_t> order(found.size());
    for (std::size_t k = 0; k < found.size(); ++k) order[k] = keyed[k].place;
    return order;
  }

  LastRead<Loaded> last_read_;
  typename Host::Session session_;
};

}  // namespace corvenda
