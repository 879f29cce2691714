#include "run/entry_files.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "archive/archive_reader.h"
#include "base/failure.h"
#include "layouts/entry_names.h"
#include "layouts/field_forms.h"
#include "layouts/new_entry.h"
#include "listing/entry_edits.h"
#include "run/area_files.h"

namespace corvenda {
namespace {

FileTime TimeOf(const LocalTime& time) {
  return {time.year, time.month, time.day, time.hour, time.minute};
}

// The description of a file from its archive, or nothing; what cannot be
// read is said, and is never a problem.
std::optional<std::string> DescriptionOf(const DirectoryEntry& file, FileSystem& file_system, const Text& area,
                                         std::vector<std::string>& said) {
  ArchiveDescription description;
  try {
    std::unique_ptr<InputFile> input = file_system.OpenEntry(area, file.name);
    description = ReadArchiveDescription(*input);
  } catch (const Failure& failure) {
    // A file that vanished or cannot be read since the directory was: its
    // entry has no description.
    said.push_back(file.name + ": " + std::string(FailureText(failure.kind())));
    return std::nullopt;
  }
  if (description.problem != ArchiveProblem::kNone) said.push_back(file.name + ": " + ProblemText(description));
  if (description.cut) {
    said.push_back(file.name + ": " + std::string(MemberName(description.member)) +
                   " cut to its first 10 lines and 1000 bytes");
  }
  return std::move(description.words);
}

NewFile NewFileOf(const DirectoryEntry& file) {
  return {file.name, file.size, TimeOf(file.modified), !file.name_in_cp437};
}

// The file to add as it is now, with its size and time, or nothing, and
// said: for a name refused, before the file is looked at, and for a file
// gone or no file since the directory was read.
std::optional<DirectoryEntry> FileToAdd(const DirectoryEntry& listed, const NewEntryWriter& writer,
                                        FileSystem& file_system, const Text& area, std::vector<std::string>& said) {
  const std::string refusal = writer.Write(NewFileOf(listed), {}).refusal;
  if (!refusal.empty()) {
    said.push_back(listed.name + ": not added, " + refusal);
    return std::nullopt;
  }
  DirectoryEntry file = listed;
  try {
    file_system.ReadEntryFacts(area, file);
  } catch (const Failure& failure) {
    said.push_back(file.name + ": not added, it cannot be read (" + std::string(FailureText(failure.kind())) +
                   ")");
    return std::nullopt;
  }
  if (!file.regular) {
    said.push_back(file.name + ": not added, it is no longer a file");
    return std::nullopt;
  }
  return file;
}

// `unlisted`: the places in `files` of those no entry names.
void AddFiles(Listing& listing, const Layout& layout, std::span<const std::string_view> lines,
              std::span<const DirectoryEntry> files, std::span<const std::size_t> unlisted,
              FileSystem& file_system, const Text& area, int width, EntryEdits& edits) {
  if (unlisted.empty()) return;
  const NewEntryWriter writer(lines, layout, width);
  std::vector<std::vector<std::string>> added;
  // Names that differ in case alone are one file to DOS, and one entry.
  NameIndex taken;
  for (const std::size_t k : unlisted) {
    if (taken.Has(files[k].name)) continue;
    taken.Add(files[k].name);
    const std::optional<DirectoryEntry> found = FileToAdd(files[k], writer, file_system, area, edits.said);
    if (!found) continue;
    const DirectoryEntry& file = *found;
    const NewFile new_file = NewFileOf(file);
    // Its size, now known, may not fit the listing's columns.
    NewEntry entry = writer.Write(new_file, {});
    if (!entry.refusal.empty()) {
      edits.said.push_back(file.name + ": not added, " + entry.refusal);
      continue;
    }
    if (const std::optional<std::string> words = DescriptionOf(file, file_system, area, edits.said)) {
      entry = writer.Write(new_file, *words);
      ++edits.described;
    }
    added.push_back(std::move(entry.lines));
  }
  AddEntries(listing, layout, added);
  edits.added = static_cast<int>(added.size());
}

}  // namespace

EntryEdits EditEntries(Listing& listing, const Layout& layout, std::span<const DirectoryEntry> files,
                       FileSystem& file_system, const Text& area, const EntryFiles& what) {
  EntryEdits edits;
  // Both work from the listing as read: taking entries out only marks
  // them, so its lines stand until the new ones are put in, last.
  const std::vector<std::string_view> lines = LinesOf(listing);
  const NameMatch match = MatchNames(lines, layout, NamesOf(files));
  if (what.drop) {
    NameIndex missing;
    for (const FileEntry& entry : match.without_file) missing.Add(entry.name);
    const Dropped dropped =
        DropEntries(listing, layout, [&](std::string_view name) { return missing.Has(name); });
    edits.dropped = static_cast<int>(dropped.entries.size());
    edits.kept_apart = dropped.kept_apart;
    // A listing kept apart from its files is left as it is.
    if (dropped.kept_apart) {
      edits.said.push_back("no entry's file is in the directory; left as it is");
      return edits;
    }
  }
  if (what.add) AddFiles(listing, layout, lines, files, match.unlisted, file_system, area, what.width, edits);
  return edits;
}

std::string EditsWords(const EntryEdits& edits, bool to_come) {
  std::string words;
  if (edits.added > 0) {
    words = Counted(edits.added, "entry", "entries") + (to_come ? " to add" : " added");
    if (edits.described > 0) {
      words += ", " + std::to_string(edits.described) + " described from " +
               (edits.described == 1 ? "its archive" : "their archives");
    }
  }
  if (edits.dropped > 0) {
    if (!words.empty()) words += ", ";
    words += Counted(edits.dropped, "entry", "entries") + (to_come ? " to drop" : " dropped");
  }
  return words;
}

}  // namespace corvenda
