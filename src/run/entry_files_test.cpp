/*
 * Runs EditEntries over an in-memory directory and checks which files it looks at, what it says
 * and what the listing then holds. Read turns bytes into a listing, the layout is read from that
 * listing's lines, and Texts gives the entries left afterwards.
 */
#include "run/entry_files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "files/memory_files_testing.h"
#include "listing/listing_reader.h"
#include "rewrap/rewrap_rule.h"

namespace corvenda {
namespace {

Listing Read(const std::string& bytes) {
  Listing listing;
  EXPECT_TRUE(ReadWholeListing(bytes, RewrapRule(), ListingUse::kReflow, listing));
  return listing;
}

std::vector<std::string> Texts(const Listing& listing) {
  std::vector<std::string> texts;
  // Dropping an entry only marks it omitted and leaves it among the entries, so the marked ones
  // are passed over here.
  for (const ListingEntry& entry : listing.Entries()) {
    if (!entry.omitted) texts.emplace_back(entry.text.Bytes());
  }
  return texts;
}

// Only the files a listing lacks are looked at for their sizes and times,
// and not one whose name is refused; one gone since the directory was read
// is not added, and named.
TEST(EditEntriesTest, LooksAtTheFilesToAddAloneAndLeavesOutOneGoneSince) {
  MemoryFileSystem files;
  files.Put("AREA\\FILES.BBS", "");
  files.Put("AREA\\OLD.ZIP", "listed");
  files.Put("AREA\\NEW.TXT", "12345");
  files.Put("AREA\\GONE.TXT", "gone");
  files.Put("AREA\\MY FILE.TXT", "a space");
  std::vector<DirectoryEntry> area = files.ReadDirectory(Text("AREA"), EntryFacts::kKinds);
  // The listing's own file is named by no entry, so left in it would count as a file to add.
  std::erase_if(area, [](const DirectoryEntry& entry) { return entry.name == "FILES.BBS"; });
  // GONE.TXT stays in `area` but no longer in the file system, so reading its facts fails as for a
  // file deleted between the two steps.
  files.files.erase("AREA\\GONE.TXT");
  Listing listing = Read("OLD.ZIP      an old file\r\n");
  const std::vector<std::string_view> lines = LinesOf(listing);
  const EntryEdits edits =
      EditEntries(listing, ReadLayout(lines), area, files, Text("AREA"), {.add = true, .drop = false, .width = 79});
  // OLD.ZIP is missing here because an entry names it, and MY FILE.TXT because its name is refused
  // before its facts are read.
  EXPECT_EQ(files.facts_read, (std::vector<std::string>{"AREA\\GONE.TXT", "AREA\\NEW.TXT"}));
  EXPECT_EQ(edits.added, 1);
  EXPECT_EQ(edits.said, (std::vector<std::string>{"GONE.TXT: not added, it cannot be read (File not found)",
                                                  "MY FILE.TXT: not added, the name holds a space"}));
  EXPECT_EQ(Texts(listing), (std::vector<std::string>{"NEW.TXT", "OLD.ZIP      an old file"}));
}

}  // namespace
}  // namespace corvenda
