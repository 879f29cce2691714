// Reading a directory on Windows: the hidden and system attributes, long
// names and code page 437, links. The contract of both hosts is
// directory_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files.h"
#include "files/files_testing.h"
#include "files/scratch_dir_testing.h"

namespace corvenda {
namespace {

class Win32DirectoryTest : public testing::Test {
 protected:
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(Win32DirectoryTest, TheHiddenAndSystemAttributesHideAFile) {
  dir_.MakeDir("AREA");
  struct Case {
    const char* name;
    DWORD attributes;
    bool hidden;
  } cases[] = {
      {"HIDDEN.ZIP", FILE_ATTRIBUTE_HIDDEN, true},
      {"SYSTEM.ZIP", FILE_ATTRIBUTE_SYSTEM, true},
      {"READONLY.ZIP", FILE_ATTRIBUTE_READONLY, false},
      {"PLAIN.ZIP", FILE_ATTRIBUTE_NORMAL, false},
  };
  for (const Case& c : cases) {
    dir_.Write(std::string("AREA/") + c.name, "x");
    ASSERT_TRUE(SetFileAttributesW(dir_.Wide(std::string("AREA/") + c.name).c_str(), c.attributes));
  }
  const std::vector<DirectoryEntry> entries = files_->ReadDirectory(Text(dir_.DosName("AREA")));
  ASSERT_EQ(entries.size(), 4u);
  for (const Case& c : cases) {
    bool found = false;
    for (const DirectoryEntry& entry : entries) {
      if (entry.name != c.name) continue;
      found = true;
      EXPECT_EQ(entry.hidden, c.hidden) << c.name;
      EXPECT_TRUE(entry.regular) << c.name;
      EXPECT_EQ(entry.size, 1u) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
}

// Long names as they are, in code page 437; a character the code page
// lacks is marked, and no entry opens by such a name.
TEST_F(Win32DirectoryTest, NamesAreLongNamesInCodePage437) {
  dir_.MakeDir("AREA");
  std::ofstream(dir_.Native(L"AREA/caf\u00e9 \u0398 long name.zip"), std::ios::binary) << "cafe";
  std::ofstream(dir_.Native(L"AREA/\u0100BC.ZIP"), std::ios::binary) << "abc";
  const Text area(dir_.DosName("AREA"));
  const std::vector<DirectoryEntry> entries = files_->ReadDirectory(area);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "?BC.ZIP");
  EXPECT_FALSE(entries[0].name_in_cp437);
  EXPECT_EQ(FailureOf([&] { files_->OpenEntry(area, entries[0].name); }), FailureKind::kBadFileName);
  EXPECT_EQ(entries[1].name, "caf\x82 \xE9 long name.zip");
  EXPECT_TRUE(entries[1].name_in_cp437);
  EXPECT_EQ(ReadWhole(*files_->OpenEntry(area, entries[1].name)), "cafe");
}

// A symbolic link to a file counts as the file, where the host lets the
// tests make one.
TEST_F(Win32DirectoryTest, ALinkIsWhatItLeadsTo) {
  dir_.MakeDir("AREA");
  dir_.Write("TARGET.ZIP", "target bytes");
  // Wine says it made one, and makes nothing.
  if (!CreateSymbolicLinkW(dir_.Wide("AREA/LINKED.ZIP").c_str(), dir_.Wide("TARGET.ZIP").c_str(),
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      GetFileAttributesW(dir_.Wide("AREA/LINKED.ZIP").c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no symbolic link can be made here";
  }
  const std::vector<DirectoryEntry> entries = files_->ReadDirectory(Text(dir_.DosName("AREA")));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].regular);
  EXPECT_EQ(entries[0].size, 12u);
}

TEST_F(Win32DirectoryTest, ADeviceNameIsNoEntryToOpen) {
  dir_.MakeDir("AREA");
  for (const char* name : {"CON", "NUL.ZIP", "COM1"}) {
    EXPECT_EQ(FailureOf([&] { files_->OpenEntry(Text(dir_.DosName("AREA")), name); }),
              FailureKind::kPathFileAccessError)
        << name;
  }
  for (const char* name : {"A:B.ZIP", "A\\B.ZIP", "A?.ZIP", "A\x01.ZIP"}) {
    EXPECT_EQ(FailureOf([&] { files_->OpenEntry(Text(dir_.DosName("AREA")), name); }),
              FailureKind::kBadFileName)
        << name;
  }
}

}  // namespace
}  // namespace corvenda
