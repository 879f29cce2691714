// Storing through the host's file system on Windows, with real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files.h"
#include "files/files_testing.h"
#include "files/scratch_dir.h"

namespace corvenda {
namespace {

BY_HANDLE_FILE_INFORMATION InformationOf(const std::wstring& path) {
  BY_HANDLE_FILE_INFORMATION information{};
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(GetFileInformationByHandle(file, &information));
  CloseHandle(file);
  return information;
}

// Wine on a Linux file system, for one, cannot set a creation time.
bool KeepsCreationTimes(const ScratchDir& dir) {
  dir.Write("TIME.TST", "");
  const std::wstring path = dir.Wide("TIME.TST");
  HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  FILETIME old_time{0x12345600u, 0x01A00000u};
  SetFileTime(file, &old_time, nullptr, nullptr);
  CloseHandle(file);
  const FILETIME kept = InformationOf(path).ftCreationTime;
  DeleteFileW(path.c_str());
  return CompareFileTime(&kept, &old_time) == 0;
}

// Another program's handle on a file, with the sharing it grants.
class OtherProgram {
 public:
  OtherProgram(const std::wstring& path, DWORD share)
      : file_(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(file_, INVALID_HANDLE_VALUE) << GetLastError();
  }
  ~OtherProgram() { CloseHandle(file_); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

 private:
  HANDLE file_;
};

class StoredFileTest : public testing::Test {
 protected:
  void Store(const std::string& name, const std::string& bytes) {
    StoreWhole(*files_, name, bytes);
  }

  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(StoredFileTest, ReplacesTheListingAndKeepsItsAttributes) {
  dir_.Write("FILES.BBS", "old\r\n");
  const std::wstring listing = dir_.Wide("FILES.BBS");
  ASSERT_TRUE(SetFileAttributesW(listing.c_str(), FILE_ATTRIBUTE_HIDDEN));
  const BY_HANDLE_FILE_INFORMATION before = InformationOf(listing);

  Store(dir_.DosName("files.bbs"), "new content\r\n");

  EXPECT_EQ(dir_.Read("FILES.BBS"), "new content\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"}) << "the name keeps its case";
  const BY_HANDLE_FILE_INFORMATION after = InformationOf(listing);
  EXPECT_NE(after.nFileIndexLow, before.nFileIndexLow) << "a new file took the old one's place";
  EXPECT_TRUE(after.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(after.dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE);
  if (KeepsCreationTimes(dir_)) {
    EXPECT_EQ(CompareFileTime(&after.ftCreationTime, &before.ftCreationTime), 0);
  }
}

TEST_F(StoredFileTest, OldContentStaysUntilCommitAndNoTempIsLeft) {
  dir_.Write("FILES.BBS", "old\r\n");
  {
    std::unique_ptr<StoredFile> stored = files_->OpenForStoring(Text(dir_.DosName("FILES.BBS")));
    stored->Write("new\r\n");
    EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
    const std::vector<std::string> entries = dir_.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].substr(0, 20), ".FILES.BBS.corvenda-") << entries[0];
    EXPECT_EQ(entries[0].size(), 26u) << entries[0];
  }
  EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
}

TEST_F(StoredFileTest, CreatesAMissingFile) {
  Store(dir_.DosName("NEW.BBS"), "x\r\n");
  EXPECT_EQ(dir_.Read("NEW.BBS"), "x\r\n");
  EXPECT_EQ(InformationOf(dir_.Wide("NEW.BBS")).dwFileAttributes, DWORD{FILE_ATTRIBUTE_ARCHIVE});
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"NEW.BBS"});
}

TEST_F(StoredFileTest, RefusesAReadOnlyListingBeforeWritingAnything) {
  dir_.Write("FILES.BBS", "old\r\n");
  ASSERT_TRUE(SetFileAttributesW(dir_.Wide("FILES.BBS").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(dir_.DosName("FILES.BBS"))); }),
            FailureKind::kPathFileAccessError);
  EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
}

TEST_F(StoredFileTest, AListingOpenElsewhere) {
  const std::string name = dir_.DosName("FILES.BBS");
  struct Case {
    const char* what;
    DWORD share;
    std::optional<FailureKind> failure;
  };
  const Case cases[] = {
      {"shared whole", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, std::nullopt},
      {"shared for writing", FILE_SHARE_READ | FILE_SHARE_WRITE, std::nullopt},
      {"shared for reading only", FILE_SHARE_READ, FailureKind::kPermissionDenied},
  };
  for (const Case& c : cases) {
    dir_.Write("FILES.BBS", "old content\r\n");
    {
      OtherProgram other(dir_.Wide("FILES.BBS"), c.share);
      EXPECT_EQ(FailureOf([&] { Store(name, "new\r\n"); }), c.failure) << c.what;
    }
    EXPECT_EQ(dir_.Read("FILES.BBS"), c.failure ? "old content\r\n" : "new\r\n") << c.what;
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"}) << c.what;
  }
}

TEST_F(StoredFileTest, AListingWithSeveralNamesIsRewrittenInPlace) {
  dir_.Write("FILES.BBS", "old content\r\n");
  ASSERT_TRUE(
      CreateHardLinkW(dir_.Wide("OTHER.BBS").c_str(), dir_.Wide("FILES.BBS").c_str(), nullptr));
  Store(dir_.DosName("FILES.BBS"), "new\r\n");
  EXPECT_EQ(dir_.Read("FILES.BBS"), "new\r\n");
  EXPECT_EQ(dir_.Read("OTHER.BBS"), "new\r\n");
}

TEST_F(StoredFileTest, InPlaceTheOldContentGoesOnceWritingBegins) {
  dir_.Write("FILES.BBS", "old content\r\n");
  ASSERT_TRUE(
      CreateHardLinkW(dir_.Wide("OTHER.BBS").c_str(), dir_.Wide("FILES.BBS").c_str(), nullptr));
  {
    std::unique_ptr<StoredFile> stored = files_->OpenForStoring(Text(dir_.DosName("FILES.BBS")));
    EXPECT_EQ(dir_.Read("FILES.BBS"), "old content\r\n") << "opening alone changes nothing";
    stored->Write("new");
  }
  EXPECT_EQ(dir_.Read("FILES.BBS"), "new");
}

}  // namespace
}  // namespace corvenda
