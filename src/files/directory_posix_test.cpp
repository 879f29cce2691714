// Reading a directory on a POSIX host: links, FIFOs, names that are bytes
// and differ only in case, permission bits, the time zone. The contract of
// both hosts is directory_test.cpp.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files.h"
#include "files/files_testing.h"
#include "files/ordinary_user_posix_testing.h"
#include "files/scratch_dir_testing.h"

namespace corvenda {
namespace {

using namespace std::string_literals;

class PosixDirectoryTest : public testing::Test {
 protected:
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

const DirectoryEntry* Named(const std::vector<DirectoryEntry>& entries, const std::string& name) {
  for (const DirectoryEntry& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// A link counts as what it leads to, as a board serving it reads it.
TEST_F(PosixDirectoryTest, ALinkIsWhatItLeadsToAndAFifoIsNoFile) {
  dir_.MakeDir("AREA/SUB");
  dir_.Write("TARGET.ZIP", "target bytes");
  SetModified(dir_ / "TARGET.ZIP", 826'002'367);
  ASSERT_EQ(symlink((dir_ / "TARGET.ZIP").c_str(), (dir_ / "AREA/LINKED.ZIP").c_str()), 0);
  ASSERT_EQ(symlink((dir_ / "GONE.ZIP").c_str(), (dir_ / "AREA/DANGLING.ZIP").c_str()), 0);
  ASSERT_EQ(symlink("SUB", (dir_ / "AREA/TO_DIR").c_str()), 0);
  ASSERT_EQ(symlink("LOOP", (dir_ / "AREA/LOOP").c_str()), 0);
  ASSERT_EQ(mkfifo((dir_ / "AREA/FIFO").c_str(), 0644), 0);
  const Text area(dir_.DosName("AREA"));
  const std::vector<DirectoryEntry> entries = files_->ReadDirectory(area);
  ASSERT_EQ(entries.size(), 6u);
  const DirectoryEntry* linked = Named(entries, "LINKED.ZIP");
  ASSERT_TRUE(linked);
  EXPECT_TRUE(linked->regular);
  EXPECT_EQ(linked->size, 12u);
  EXPECT_EQ(linked->modified, LibraryLocalTime(826'002'367));
  for (const char* other : {"DANGLING.ZIP", "TO_DIR", "LOOP", "FIFO", "SUB"}) {
    ASSERT_TRUE(Named(entries, other)) << other;
    EXPECT_FALSE(Named(entries, other)->regular) << other;
    EXPECT_EQ(Named(entries, other)->size, 0u) << other;
  }
  EXPECT_EQ(ReadWhole(*files_->OpenEntry(area, "LINKED.ZIP")), "target bytes");
  // Refused without being opened: an open of a FIFO without a writer waits.
  EXPECT_EQ(FailureOf([&] { files_->OpenEntry(area, "FIFO"); }), FailureKind::kPathFileAccessError);
  EXPECT_EQ(FailureOf([&] { files_->OpenEntry(area, "DANGLING.ZIP"); }),
            FailureKind::kFileNotFound);
}

// The names are the directory's bytes, and an entry opens by them exactly,
// whatever other entries match them but for case.
TEST_F(PosixDirectoryTest, NamesAreTheDirectorysBytesAndOpenAsTheyAre) {
  dir_.MakeDir("AREA");
  const std::vector<std::string> names = {"README.TXT", "ReadMe.txt", "readme.txt",
                                          "CAF\x82.ZIP", "back\\slash.zip", "a*b?.zip"};
  for (const std::string& name : names) dir_.Write("AREA/" + name, "bytes of " + name);
  const Text area(dir_.DosName("AREA"));
  const std::vector<DirectoryEntry> entries = files_->ReadDirectory(area);
  ASSERT_EQ(entries.size(), names.size());
  for (const DirectoryEntry& entry : entries) {
    EXPECT_EQ(ReadWhole(*files_->OpenEntry(area, entry.name)), "bytes of " + entry.name)
        << entry.name;
  }
  EXPECT_EQ(entries.front().name, "CAF\x82.ZIP") << "in the order of the names' bytes";
}

// What the host refuses an ordinary user: a directory it may not read, and
// one it may read but not look into.
TEST_F(PosixDirectoryTest, ADirectoryThatMayNotBeReadIsRefused) {
  dir_.MakeDir("CLOSED");
  dir_.MakeDir("NAMES_ONLY");
  dir_.Write("NAMES_ONLY/NEW.ZIP", "");
  ASSERT_EQ(chmod((dir_ / "CLOSED").c_str(), 0), 0);
  ASSERT_EQ(chmod((dir_ / "NAMES_ONLY").c_str(), 0444), 0);
  AsOrdinaryUser(dir_, [&] {
    std::string wrong;
    for (const char* name : {"CLOSED", "NAMES_ONLY"}) {
      const std::optional<FailureKind> failure =
          FailureOf([&] { files_->ReadDirectory(Text(dir_.DosName(name))); });
      wrong += Expect(failure == FailureKind::kPathFileAccessError,
                      std::string(name) + " was read");
    }
    return wrong;
  });
}

// Broken down as localtime_r does, in the zone that TZ names.
TEST_F(PosixDirectoryTest, TheTimeIsInTheZoneOfTheMachine) {
  const char* zone = getenv("TZ");
  const std::optional<std::string> saved = zone ? std::optional<std::string>(zone) : std::nullopt;
  dir_.Write("NEW.ZIP", "");
  SetModified(dir_ / "NEW.ZIP", 1'216'527'309);  // 2008-07-20 04:15:09 UTC
  struct Case {
    const char* zone;
    LocalTime time;
  } cases[] = {
      {"UTC0", {2008, 7, 20, 4, 15, 9}},
      {"EST5EDT,M3.2.0,M11.1.0", {2008, 7, 20, 0, 15, 9}},
      {"JST-9", {2008, 7, 20, 13, 15, 9}},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(files_->ReadDirectory(Text(dir_.path())).at(0).modified, c.time) << c.zone;
  }
  if (saved) {
    setenv("TZ", saved->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace corvenda
