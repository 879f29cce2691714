// Reading a directory, and opening its entries, through the host's file
// system with real files: the contract both hosts keep. What only one host
// has (links, FIFOs, names that differ only in case, permission bits;
// attributes, names outside code page 437) is tested in
// directory_posix_test.cpp and directory_win32_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files.h"
#include "files/files_testing.h"
#include "files/scratch_dir_testing.h"

namespace corvenda {
namespace {

class HostDirectoryTest : public testing::Test {
 protected:
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

struct Seen {
  std::string name;
  bool regular;
  std::uint64_t size;
  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << seen.name << (seen.regular ? " file of " : " no file, ") << seen.size;
}

std::vector<Seen> SeenOf(const std::vector<DirectoryEntry>& entries) {
  std::vector<Seen> seen;
  for (const DirectoryEntry& entry : entries) seen.push_back({entry.name, entry.regular, entry.size});
  return seen;
}

TEST_F(HostDirectoryTest, ListsEveryEntryWithWhatItIsInTheOrderOfItsName) {
  dir_.MakeDir("Area/Sub");
  dir_.Write("Area/NEW.ZIP", "12345");
  dir_.Write("Area/empty.txt", "");
  dir_.Write("Area/.listing", "x");
  dir_.Write("Area/A long name, not 8.3.zip", "123");
  for (const char* name : {"AREA", "area", "Area\\", "AREA\\SUB\\.."}) {
    const std::vector<DirectoryEntry> entries =
        files_->ReadDirectory(Text(dir_.DosName(name)));
    EXPECT_EQ(SeenOf(entries), (std::vector<Seen>{{".listing", true, 1},
                                                  {"A long name, not 8.3.zip", true, 3},
                                                  {"NEW.ZIP", true, 5},
                                                  {"Sub", false, 0},
                                                  {"empty.txt", true, 0}}))
        << name;
    for (const DirectoryEntry& entry : entries) {
      // Wine hides a name that begins with a dot, as POSIX shells do.
      if (!entry.name.starts_with('.')) {
        EXPECT_FALSE(entry.hidden) << entry.name;
      }
      EXPECT_TRUE(entry.name_in_cp437) << entry.name;
    }
  }
  dir_.MakeDir("Empty");
  EXPECT_EQ(files_->ReadDirectory(Text(dir_.DosName("EMPTY"))).size(), 0u);
}

// In the time zone of the machine, as the C library converts it; one date
// in winter and one in summer, so that daylight saving is the date's.
TEST_F(HostDirectoryTest, GivesTheTimeOfLastModificationInLocalTime) {
  const std::int64_t winter = 826'002'367;  // 1996-03-04 05:06:07 UTC
  const std::int64_t summer = 1'216'527'309;  // 2008-07-20 04:15:09 UTC
  dir_.Write("WINTER.ZIP", "w");
  dir_.Write("SUMMER.ZIP", "s");
  SetModified(dir_ / "WINTER.ZIP", winter);
  SetModified(dir_ / "SUMMER.ZIP", summer);
  const std::vector<DirectoryEntry> entries = files_->ReadDirectory(Text(dir_.path()));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "SUMMER.ZIP");
  EXPECT_EQ(entries[0].modified, LibraryLocalTime(summer));
  EXPECT_EQ(entries[1].modified, LibraryLocalTime(winter));
  EXPECT_NE(entries[1].modified, LocalTime{}) << "a time, not the one for none";
}

TEST_F(HostDirectoryTest, ReadsThousandsOfEntries) {
  dir_.MakeDir("CDROM");
  for (int i = 0; i < 2500; ++i) dir_.Write("CDROM/F" + std::to_string(10000 + i) + ".ZIP", "");
  // Long names that share their first bytes, in an order of their own.
  for (int i = 0; i < 300; ++i) dir_.Write("CDROM/F1long name " + std::to_string(7 * i % 300) + ".zip", "");
  const std::vector<DirectoryEntry> entries = files_->ReadDirectory(Text(dir_.DosName("CDROM")));
  ASSERT_EQ(entries.size(), 2800u);
  EXPECT_EQ(entries.front().name, "F10000.ZIP");
  EXPECT_EQ(entries.back().name, "F1long name 99.zip");
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; }));
}

// Read by names and kinds alone, an entry is given its size and time
// afterwards: the same as a read with them gives.
TEST_F(HostDirectoryTest, AnEntryReadByItsKindIsGivenItsSizeAndTimeAfterwards) {
  dir_.MakeDir("AREA");
  dir_.Write("AREA/NEW.ZIP", "12345");
  dir_.Write("AREA/empty.txt", "");
  SetModified(dir_ / "AREA/NEW.ZIP", 826'002'367);
  const Text area(dir_.DosName("AREA"));
  const std::vector<DirectoryEntry> whole = files_->ReadDirectory(area, EntryFacts::kSizesAndTimes);
  std::vector<DirectoryEntry> kinds = files_->ReadDirectory(area, EntryFacts::kKinds);
  ASSERT_EQ(kinds.size(), 2u);
  for (DirectoryEntry& entry : kinds) files_->ReadEntryFacts(area, entry);
  EXPECT_EQ(SeenOf(kinds), SeenOf(whole));
  EXPECT_EQ(kinds[0].modified, LibraryLocalTime(826'002'367));
}

// An entry's facts read after the directory are what its file is then.
TEST_F(HostDirectoryTest, AnEntrysFactsAreWhatItsFileIsWhenLookedAt) {
  dir_.MakeDir("AREA");
  dir_.Write("AREA/GONE.ZIP", "x");
  dir_.Write("AREA/NOW_DIR", "x");
  dir_.Write("AREA/GROWN.ZIP", "x");
  const Text area(dir_.DosName("AREA"));
  std::vector<DirectoryEntry> entries = files_->ReadDirectory(area, EntryFacts::kKinds);
  ASSERT_EQ(entries.size(), 3u);
  std::filesystem::remove(dir_ / "AREA/GONE.ZIP");
  std::filesystem::remove(dir_ / "AREA/NOW_DIR");
  dir_.MakeDir("AREA/NOW_DIR");
  dir_.Write("AREA/GROWN.ZIP", "grown");
  EXPECT_EQ(FailureOf([&] { files_->ReadEntryFacts(area, entries[0]); }), FailureKind::kFileNotFound);
  files_->ReadEntryFacts(area, entries[1]);
  EXPECT_EQ(entries[1].size, 5u);
  files_->ReadEntryFacts(area, entries[2]);
  EXPECT_FALSE(entries[2].regular);
  DirectoryEntry bad;
  bad.name = "SUB/X.ZIP";
  EXPECT_EQ(FailureOf([&] { files_->ReadEntryFacts(area, bad); }), FailureKind::kBadFileName);
}

TEST_F(HostDirectoryTest, RefusesWhatIsNoDirectory) {
  dir_.Write("FILES.BBS", "");
  struct Case {
    std::string name;
    FailureKind failure;
  };
  const Case cases[] = {
      {dir_.DosName("GONE"), FailureKind::kPathNotFound},
      {dir_.DosName("GONE\\AREA"), FailureKind::kPathNotFound},
      {dir_.DosName("FILES.BBS"), FailureKind::kPathNotFound},
      {dir_.DosName("AR*A"), FailureKind::kBadFileName},
      {"", FailureKind::kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf([&] { files_->ReadDirectory(Text(c.name)); }), c.failure) << c.name;
  }
}

TEST_F(HostDirectoryTest, OpensAnEntryByTheNameItWasListedUnder) {
  dir_.MakeDir("Area/Sub");
  dir_.Write("Area/New Tool.zip", "the archive");
  const Text area(dir_.DosName("AREA"));
  const std::vector<DirectoryEntry> entries = files_->ReadDirectory(area);
  ASSERT_EQ(entries.size(), 2u);
  auto input = files_->OpenEntry(area, entries[0].name);
  EXPECT_EQ(input->Size(), 11u);
  EXPECT_EQ(ReadWhole(*input), "the archive");
  struct Case {
    std::string entry;
    FailureKind failure;
  };
  const Case cases[] = {
      {"GONE.ZIP", FailureKind::kFileNotFound}, {"Sub", FailureKind::kPathFileAccessError},
      {"", FailureKind::kBadFileName},          {".", FailureKind::kBadFileName},
      {"..", FailureKind::kBadFileName},        {"Sub/x.zip", FailureKind::kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf([&] { files_->OpenEntry(area, c.entry); }), c.failure) << c.entry;
  }
  EXPECT_EQ(FailureOf([&] { files_->OpenEntry(Text(dir_.DosName("GONE")), "X.ZIP"); }),
            FailureKind::kPathNotFound);
}

// A listing's archives are read between its load and its store: the store
// still compares the listing with what it was when it was loaded.
TEST_F(HostDirectoryTest, AnEntryOpenedLeavesTheLoadedListingToBeCompared) {
  dir_.MakeDir("AREA");
  dir_.Write("AREA/NEW.ZIP", "archive");
  const Text area(dir_.DosName("AREA"));
  const Text listing(dir_.DosName("AREA\\FILES.BBS"));
  for (const bool changed : {false, true}) {
    dir_.Write("AREA/FILES.BBS", "old\r\n");
    SetWriteTimeBack(dir_ / "AREA/FILES.BBS");
    files_->OpenForReading(listing);
    files_->ReadDirectory(area);
    ReadWhole(*files_->OpenEntry(area, "NEW.ZIP"));
    if (changed) dir_.Write("AREA/FILES.BBS", "other program\r\n");
    EXPECT_EQ(FailureOf([&] { StoreWhole(*files_, std::string(listing.Bytes()), "new\r\n"); }),
              changed ? std::optional(FailureKind::kPermissionDenied) : std::nullopt)
        << changed;
    EXPECT_EQ(dir_.Read("AREA/FILES.BBS"), changed ? "other program\r\n" : "new\r\n");
  }
}

}  // namespace
}  // namespace corvenda
