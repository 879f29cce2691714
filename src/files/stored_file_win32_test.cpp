// Storing through the host's file system: what only Windows has
// (attributes, creation times, sharing, the wait for a listing held open,
// access lists). The contract of both hosts is stored_file_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files.h"
#include "files/files_testing.h"
#include "files/host_files_win32.h"
#include "files/scratch_dir_testing.h"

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

// Another program's handle on a file, with the access and sharing it asks
// for.
class OtherProgram {
 public:
  OtherProgram(const std::wstring& path, DWORD share, DWORD access = GENERIC_READ)
      : file_(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(file_, INVALID_HANDLE_VALUE) << GetLastError();
  }
  ~OtherProgram() { LetGo(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Deletes the file, which goes once this handle does.
  void Delete() {
    FILE_DISPOSITION_INFO gone{TRUE};
    EXPECT_TRUE(SetFileInformationByHandle(file_, FileDispositionInfo, &gone, sizeof gone))
        << GetLastError();
  }
  void LetGo() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
  }

 private:
  HANDLE file_;
};

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Runs a command line to its end; false when it could not be started.
bool RunCommand(std::wstring command) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, 30'000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// The host's name of a file under Wine.
std::string UnixName(const std::wstring& path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  // Through void (*)(), which any function pointer may be cast to.
  const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = convert ? convert(path.c_str()) : nullptr;
  if (name == nullptr) return "";
  std::string unix_name = name;
  HeapFree(GetProcessHeap(), 0, name);
  return unix_name;
}

// Runs a shell command of the host under Wine, to its end: Wine starts a
// host program without waiting for it, so the command leaves a file behind
// when it is done, looked for meanwhile.
bool RunOnHost(const std::string& command, const std::wstring& done) {
  DeleteFileW(done.c_str());
  const std::string line = "Z:\\usr\\bin\\sh -c \"" + command + "; : >'" + UnixName(done) + "'\"";
  if (!RunCommand(std::wstring(line.begin(), line.end()))) return false;
  for (int look = 0; look < 100 && GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES;
       ++look) {
    Sleep(50);
  }
  return DeleteFileW(done.c_str()) != 0;
}

// A directory in which nobody may create a file while this lives, its files
// still writable: on Windows a denying entry in its access list; under Wine,
// which does not enforce access lists, the host's immutable flag (which
// needs root). `refused()` is false where neither can be had.
class NewFilesRefused {
 public:
  explicit NewFilesRefused(const std::wstring& directory)
      : directory_(directory), done_(directory + L".DONE") {
    if (!Set(true)) return;
    const std::wstring probe = directory_ + L"\\PROBE";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    refused_ = file == INVALID_HANDLE_VALUE;
    if (!refused_) {
      CloseHandle(file);
      DeleteFileW(probe.c_str());
      Set(false);
    }
  }
  ~NewFilesRefused() {
    if (refused_) Set(false);
  }
  NewFilesRefused(const NewFilesRefused&) = delete;
  NewFilesRefused& operator=(const NewFilesRefused&) = delete;

  bool refused() const { return refused_; }

 private:
  bool Set(bool refuse) const {
    if (UnderWine()) {
      return RunOnHost(std::string("/usr/bin/chattr ") + (refuse ? "+i" : "-i") + " '" +
                           UnixName(directory_) + "'",
                       done_);
    }
    return RunCommand(L"icacls \"" + directory_ + L"\" " +
                      (refuse ? L"/deny *S-1-1-0:(WD)" : L"/remove:d *S-1-1-0"));
  }

  std::wstring directory_;
  std::wstring done_;
  bool refused_ = false;
};

class Win32StoredFileTest : public testing::Test {
 protected:
  void Store(const std::string& name, const std::string& bytes) {
    StoreWhole(*files_, name, bytes);
  }

  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(Win32StoredFileTest, KeepsTheAttributesAndCreationTimeOfTheListing) {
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

TEST_F(Win32StoredFileTest, TheNewContentWaitsInAFileSharedWithNoDeleter) {
  dir_.Write("FILES.BBS", "old\r\n");
  {
    std::unique_ptr<StoredFile> stored = files_->OpenForStoring(Text(dir_.DosName("FILES.BBS")));
    stored->Write("new\r\n");
    EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
    const std::vector<std::string> entries = dir_.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].substr(0, 20), ".FILES.BBS.corvenda-") << entries[0];
    EXPECT_EQ(entries[0].size(), 26u) << entries[0];
    // As another run would try to take it for a leftover.
    HANDLE taken = CreateFileW(dir_.Wide(entries[0]).c_str(), DELETE, kDenyNone, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(taken, INVALID_HANDLE_VALUE) << "its writer shares it with nobody who deletes";
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
    if (taken != INVALID_HANDLE_VALUE) CloseHandle(taken);
  }
  EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
}

// Letter case does not matter to Windows, and so not to what is a
// leftover either.
TEST_F(Win32StoredFileTest, LeftoversAreFoundWhateverTheirCase) {
  dir_.Write("FILES.BBS", "old\r\n");
  dir_.Write(".files.bbs.corvenda-x9Zq0a", "a killed run's listing\r\n");
  Store(dir_.DosName("FILES.BBS"), "new\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
}

TEST_F(Win32StoredFileTest, AMissingFileGetsTheArchiveAttribute) {
  Store(dir_.DosName("NEW.BBS"), "x\r\n");
  EXPECT_EQ(dir_.Read("NEW.BBS"), "x\r\n");
  EXPECT_EQ(InformationOf(dir_.Wide("NEW.BBS")).dwFileAttributes, DWORD{FILE_ATTRIBUTE_ARCHIVE});
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"NEW.BBS"});
}

// A listing cannot be replaced while another program has it open or is
// deleting it. The store tries again for a while (here a short one), then
// gives up and leaves the listing as the other program holds it.
TEST_F(Win32StoredFileTest, AListingHeldOpenElsewhereIsRefusedOnceTheWaitIsOver) {
  struct Case {
    const char* what;
    DWORD share;
    DWORD access;
    bool deleting;
    bool before_storing;  // taken hold of before storing begins, else before Commit
  };
  const Case cases[] = {
      {"shared whole", kDenyNone, GENERIC_READ, false, false},
      {"shared for writing", FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ, false, false},
      {"shared for reading only", FILE_SHARE_READ, GENERIC_READ, false, false},
      {"being deleted", kDenyNone, DELETE, true, false},
      {"shared whole", kDenyNone, GENERIC_READ, false, true},
      {"shared for reading only", FILE_SHARE_READ, GENERIC_READ, false, true},
      {"not shared", 0, GENERIC_READ, false, true},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::string(c.what) + (c.before_storing ? " before storing" : " before Commit");
    dir_.Write("FILES.BBS", "old content\r\n");
    {
      std::optional<OtherProgram> other;
      const auto hold = [&] {
        other.emplace(dir_.Wide("FILES.BBS"), c.share, c.access);
        if (c.deleting) other->Delete();
      };
      if (c.before_storing) hold();
      EXPECT_EQ(FailureOf([&] {
                  std::unique_ptr<StoredFile> stored = OpenHostStore(
                      dir_.Wide("FILES.BBS"), std::nullopt, std::chrono::milliseconds(100));
                  stored->Write("new\r\n");
                  if (!c.before_storing) hold();
                  stored->Commit();
                }),
                FailureKind::kPermissionDenied)
          << what;
      if (!c.deleting) {
        other.reset();
        EXPECT_EQ(dir_.Read("FILES.BBS"), "old content\r\n") << what;
      }
    }
    EXPECT_EQ(dir_.Entries(),
              c.deleting ? std::vector<std::string>{} : std::vector<std::string>{"FILES.BBS"})
        << what << ": no temporary file left, the other program's deletion done";
  }
}

TEST_F(Win32StoredFileTest, AListingLetGoOfWhileTheStoreWaitsIsStored) {
  dir_.Write("FILES.BBS", "old content\r\n");
  const Text name(dir_.DosName("FILES.BBS"));
  files_->OpenForReading(name);
  std::unique_ptr<StoredFile> stored = files_->OpenForStoring(name);
  stored->Write("new\r\n");
  OtherProgram other(dir_.Wide("FILES.BBS"), FILE_SHARE_READ);
  std::thread let_go([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    other.LetGo();
  });
  EXPECT_EQ(FailureOf([&] { stored->Commit(); }), std::nullopt);
  let_go.join();
  EXPECT_EQ(dir_.Read("FILES.BBS"), "new\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
}

// Without a new file beside it the listing could only be rewritten in
// place, which a full disk or a crash could tear: it is refused instead.
TEST_F(Win32StoredFileTest, RefusesAListingWhoseDirectoryRefusesANewFile) {
  dir_.MakeDir("AREA");
  dir_.Write("AREA/FILES.BBS", "an old listing, longer\r\n");
  const BY_HANDLE_FILE_INFORMATION before = InformationOf(dir_.Wide("AREA/FILES.BBS"));
  NewFilesRefused refusal(dir_.Wide("AREA"));
  if (!refusal.refused()) GTEST_SKIP() << "no directory here can be made to refuse new files";

  EXPECT_EQ(FailureOf([&] { Store(dir_.DosName("AREA\\FILES.BBS"), "new\r\n"); }),
            FailureKind::kPathFileAccessError);
  EXPECT_EQ(FailureOf([&] { Store(dir_.DosName("AREA\\NEW.BBS"), "new\r\n"); }),
            FailureKind::kPathFileAccessError);
  EXPECT_EQ(dir_.Read("AREA/FILES.BBS"), "an old listing, longer\r\n");
  EXPECT_EQ(InformationOf(dir_.Wide("AREA/FILES.BBS")).nFileIndexLow, before.nFileIndexLow);
  EXPECT_EQ(dir_.Entries("AREA"), std::vector<std::string>{"FILES.BBS"});
}

}  // namespace
}  // namespace corvenda
