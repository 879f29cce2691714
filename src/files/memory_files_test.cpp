// The in-memory file system that the tests of a run over directories take:
// it must find names as the hosts find them, and fail where they fail, or
// those tests would try less than they seem to.
#include "files/memory_files_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files_testing.h"

namespace corvenda {
namespace {

// Both tests fill a MemoryFileSystem of their own through Put and its public members, then check
// the listings, bytes and failure kinds its methods give. Statements build on the ones before
// them, as later steps alter or erase what earlier ones put in. NamesOf keeps the listing's order,
// so comparing names checks the sorting too.
std::vector<std::string> NamesOf(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(MemoryFileSystemTest, ADirectoryHoldsItsFilesAndOtherEntries) {
  MemoryFileSystem files;
  files.Put("AREA\\NEW.ZIP", "12345", {2001, 2, 3, 4, 5, 6});
  files.Put("AREA\\FILES.BBS", "listing\r\n");
  files.Put("AREA\\SUB\\DEEP.ZIP", "deeper");
  files.Put("OTHER\\X.ZIP", "");
  // SUB is added by hand because ReadDirectory compares a file's whole directory part:
  // AREA\SUB\DEEP.ZIP puts nothing into AREA's listing.
  files.others["AREA"].push_back(DirectoryEntry{"SUB", true, false, false, 0, {}});
  const std::vector<DirectoryEntry> entries = files.ReadDirectory(Text("area"));
  EXPECT_EQ(NamesOf(entries), (std::vector<std::string>{"FILES.BBS", "NEW.ZIP", "SUB"}));
  EXPECT_EQ(entries[1].size, 5u);
  EXPECT_EQ(entries[1].modified, (LocalTime{2001, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(entries[1].regular);
  EXPECT_FALSE(entries[2].regular);
  EXPECT_EQ(NamesOf(files.ReadDirectory(Text("AREA\\SUB"))), std::vector<std::string>{"DEEP.ZIP"});
  EXPECT_EQ(FailureOf([&] { files.ReadDirectory(Text("GONE")); }), FailureKind::kPathNotFound);
  files.empty_directories.push_back("EMPTY");
  EXPECT_TRUE(files.ReadDirectory(Text("Empty")).empty());
  // This comes after the other reads of AREA: `unreadable` is looked at first, so the read now
  // fails although the files are still there.
  files.unreadable["AREA"] = FailureKind::kPathFileAccessError;
  EXPECT_EQ(FailureOf([&] { files.ReadDirectory(Text("AREA")); }),
            FailureKind::kPathFileAccessError);
}

TEST(MemoryFileSystemTest, FilesOpenAsTheHostsOpenThem) {
  MemoryFileSystem files;
  files.Put("AREA\\NEW.ZIP", "archive");
  EXPECT_EQ(ReadWhole(*files.OpenForReading(Text("area\\new.zip"))), "archive");
  EXPECT_EQ(ReadWhole(*files.OpenEntry(Text("area"), "NEW.ZIP")), "archive");
  EXPECT_EQ(FailureOf([&] { files.OpenEntry(Text("AREA"), "new.zip"); }),
            FailureKind::kFileNotFound)
      << "an entry opens by its name exactly";
  for (const char* bad : {"", ".", "..", "SUB\\NEW.ZIP"}) {
    EXPECT_EQ(FailureOf([&] { files.OpenEntry(Text("AREA"), bad); }), FailureKind::kBadFileName)
        << bad;
  }
  // The directory is recorded as the caller spelled it, "area", not as it was put.
  EXPECT_EQ(files.entries_opened.front(), "area\\NEW.ZIP");
  EXPECT_EQ(FailureOf([&] { files.OpenForReading(Text("AREA\\*.ZIP")); }),
            FailureKind::kBadFileName);
  // The name differs only in case, so the store replaces the existing file's bytes and adds no
  // second key.
  StoreWhole(files, "Area\\New.Zip", "stored");
  EXPECT_EQ(files.files.at("AREA\\NEW.ZIP").bytes, "stored") << "under the name it was put under";
  files.files.erase("AREA\\NEW.ZIP");
  EXPECT_EQ(FailureOf([&] { files.OpenEntry(Text("AREA"), "NEW.ZIP"); }),
            FailureKind::kFileNotFound);
}

}  // namespace
}  // namespace corvenda
