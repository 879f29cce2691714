// For tests: a file system in memory, with directories to read. A file is
// put by its DOS name ("AREA\\NEW.ZIP"); its directory is what comes before
// its last backslash, and names are found ignoring ASCII case, as DOS finds
// them. Entries that are no files (a subdirectory, a link that leads
// nowhere) are put in a directory as entries; a directory can be made to
// fail its read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/text.h"
#include "files/dos_name.h"
#include "files/files.h"
#include "files/memory_input_testing.h"

namespace corvenda {

struct MemoryFile {
  std::string bytes;
  LocalTime modified{1996, 3, 4, 5, 6, 7};
  bool hidden = false;
};

class MemoryFileSystem final : public FileSystem {
 public:
  // By the names they were put under; a store puts its file under the
  // name of an existing one that its name matches.
  std::map<std::string, MemoryFile> files;
  // Entries of a directory beside its files, by the directory's name.
  std::map<std::string, std::vector<DirectoryEntry>> others;
  // Directories that exist though nothing is in them.
  std::vector<std::string> empty_directories;
  // Directories whose read fails with that kind.
  std::map<std::string, FailureKind> unreadable;
  // The entries opened with OpenEntry, in turn, as "DIRECTORY\\NAME".
  std::vector<std::string> entries_opened;
  // The entries whose facts ReadEntryFacts was asked, so.
  std::vector<std::string> facts_read;

  void Put(const std::string& name, std::string bytes, LocalTime modified = {1996, 3, 4, 5, 6, 7}) {
    files[FoundName(name).value_or(name)] = MemoryFile{std::move(bytes), modified, false};
  }

  std::unique_ptr<InputFile> OpenForReading(const Text& name) override {
    ParseDosName(name.Bytes());
    const std::optional<std::string> found = FoundName(name.Bytes());
    if (!found) Fail(FailureKind::kFileNotFound);
    return std::make_unique<MemoryInput>(files.at(*found).bytes);
  }
  std::unique_ptr<StoredFile> OpenForStoring(const Text& name) override {
    ParseDosName(name.Bytes());
    return std::make_unique<Store>(*this, std::string(name.Bytes()));
  }
  void CheckStorable(const Text& name) override { ParseDosName(name.Bytes()); }
  std::string PatchName(const Text& name) override {
    std::string patch(name.Bytes());
    for (char& byte : patch) {
      if (byte == '\\') byte = '/';
    }
    return patch;
  }

  std::vector<DirectoryEntry> ReadDirectory(const Text& directory,
                                            EntryFacts = EntryFacts::kSizesAndTimes) override {
    const std::string_view wanted = directory.Bytes();
    for (const auto& [name, kind] : unreadable) {
      if (SameIgnoringAsciiCase(name, wanted)) Fail(kind);
    }
    bool exists = false;
    for (const std::string& name : empty_directories) exists |= SameIgnoringAsciiCase(name, wanted);
    std::vector<DirectoryEntry> entries;
    for (const auto& [name, file] : files) {
      const std::size_t slash = name.rfind('\\');
      const std::string_view in = slash == std::string::npos ? "" : std::string_view(name).substr(0, slash);
      if (!SameIgnoringAsciiCase(in, wanted)) continue;
      DirectoryEntry entry;
      entry.name = name.substr(slash == std::string::npos ? 0 : slash + 1);
      entry.regular = true;
      entry.hidden = file.hidden;
      entry.size = file.bytes.size();
      entry.modified = file.modified;
      entries.push_back(std::move(entry));
      exists = true;
    }
    for (const auto& [name, more] : others) {
      if (!SameIgnoringAsciiCase(name, wanted)) continue;
      entries.insert(entries.end(), more.begin(), more.end());
      exists = true;
    }
    if (!exists) Fail(FailureKind::kPathNotFound);
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
  }

  std::unique_ptr<InputFile> OpenEntry(const Text& directory, std::string_view entry) override {
    if (entry.empty() || entry == "." || entry == ".." ||
        entry.find_first_of("\\/") != std::string_view::npos) {
      Fail(FailureKind::kBadFileName);
    }
    entries_opened.push_back(std::string(directory.Bytes()) + "\\" + std::string(entry));
    const MemoryFile* file = FindEntry(directory, entry);
    if (!file) Fail(FailureKind::kFileNotFound);
    return std::make_unique<MemoryInput>(file->bytes);
  }
  // The directory's read told them; a file taken out of `files` since is
  // gone.
  void ReadEntryFacts(const Text& directory, DirectoryEntry& entry) override {
    facts_read.push_back(std::string(directory.Bytes()) + "\\" + entry.name);
    if (!FindEntry(directory, entry.name)) Fail(FailureKind::kFileNotFound);
  }

 private:
  // The directory as DOS finds it, the entry's name exactly.
  const MemoryFile* FindEntry(const Text& directory, std::string_view entry) const {
    for (const auto& [name, file] : files) {
      const std::size_t slash = name.rfind('\\');
      if (slash != std::string::npos && name.substr(slash + 1) == entry &&
          SameIgnoringAsciiCase(std::string_view(name).substr(0, slash), directory.Bytes())) {
        return &file;
      }
    }
    return nullptr;
  }

  class Store final : public StoredFile {
   public:
    Store(MemoryFileSystem& files, std::string name) : files_(files), name_(std::move(name)) {}
    void Write(std::string_view bytes) override { content_.append(bytes); }
    void Commit() override {
      files_.files[files_.FoundName(name_).value_or(name_)].bytes = std::move(content_);
    }

   private:
    MemoryFileSystem& files_;
    std::string name_;
    std::string content_;
  };

  // The name a file was put under that `name` matches.
  std::optional<std::string> FoundName(std::string_view name) const {
    if (files.contains(std::string(name))) return std::string(name);
    for (const auto& [put, file] : files) {
      if (SameIgnoringAsciiCase(put, name)) return put;
    }
    return std::nullopt;
  }
};

}  // namespace corvenda
