// Opening files through the host's file system on Windows, with real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files.h"
#include "files/files_testing.h"
#include "files/scratch_dir_testing.h"
#include "host/host_error.h"

namespace corvenda {
namespace {

using namespace std::string_literals;

// The test framework builds a new fixture for each test, so files_ starts with no file remembered
// as last read, and no test sees another's directory.
class Win32HostFilesTest : public testing::Test {
 protected:
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(Win32HostFilesTest, NamesAreCodePage437) {
  // 0x82 is e with acute accent, 0xE9 capital theta.
  dir_.Write(L"caf\u00e9\u0398.BBS", "listing");
  // The file on disk begins with "caf" and is asked for as "CAF", so this also shows that the name
  // is matched without regard to case.
  EXPECT_EQ(ReadWhole(*files_->OpenForReading(Text(dir_.DosName("CAF\x82\xE9.BBS")))), "listing");
  // Commit without a Write is enough here: only the name that the new file gets is looked at,
  // through the wide API.
  files_->OpenForStoring(Text(dir_.DosName("\x82t\xE9.BBS")))->Commit();
  EXPECT_TRUE(std::filesystem::exists(dir_.Native(L"\u00e9t\u0398.BBS")));
}

// Windows checks sharing in both directions, so the open input must share what each later call
// asks for, and that call must share the read access the input already has.
TEST_F(Win32HostFilesTest, OthersMayReadWriteRenameAndDeleteAnOpenFile) {
  dir_.Write("FILES.BBS", "old");
  auto input = files_->OpenForReading(Text(dir_.DosName("FILES.BBS")));
  {
    HANDLE other = CreateFileW(dir_.Wide("FILES.BBS").c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    // Three bytes over the three of "old" leave the length as it was, and input, which has read
    // nothing yet, must deliver the new ones.
    EXPECT_TRUE(WriteFile(other, "new", 3, &written, nullptr));
    CloseHandle(other);
  }
  EXPECT_EQ(ReadWhole(*input), "new");
  // Renaming and deleting need delete access, which Windows grants while input is still open only
  // because input was opened with FILE_SHARE_DELETE.
  EXPECT_TRUE(MoveFileW(dir_.Wide("FILES.BBS").c_str(), dir_.Wide("OLD.BBS").c_str()))
      << GetLastError();
  EXPECT_TRUE(DeleteFileW(dir_.Wide("OLD.BBS").c_str())) << GetLastError();
}

TEST_F(Win32HostFilesTest, RefusesWhatIsNotARegularFile) {
  dir_.MakeDir("AREA");
  // These cover a directory with and without a closing separator, and device names below a
  // directory, in lower case, with an extension and alone. "COM1.BBS" counts as a device because
  // only the part before the dot is compared.
  for (const std::string& name :
       {dir_.DosName("AREA"), dir_.DosName("AREA\\"), dir_.DosName("NUL"), dir_.DosName("con"),
        dir_.DosName("COM1.BBS"), dir_.DosName("AREA\\LPT1"), "NUL"s, "CONOUT$"s}) {
    EXPECT_EQ(FailureOf([&] { files_->OpenForReading(Text(name)); }),
              FailureKind::kPathFileAccessError)
        << name;
    EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(name)); }),
              FailureKind::kPathFileAccessError)
        << name;
  }
  // A refused store must leave nothing behind, neither a temporary file nor a file called "con" or
  // "COM1.BBS".
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"AREA"});
}

// A character Windows allows in no file name, and a name of its device
// namespace, name no file.
TEST_F(Win32HostFilesTest, RefusesNamesWindowsHasNoFileFor) {
  // The pipe name is refused for its prefix, before its last component is compared with the
  // devices, hence a bad file name and not the access error that "NUL" gives.
  for (const std::string& name : {dir_.DosName("FILES|.BBS"), "\\\\.\\pipe\\corvenda"s}) {
    EXPECT_EQ(FailureOf([&] { files_->OpenForReading(Text(name)); }), FailureKind::kBadFileName)
        << name;
    EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(name)); }), FailureKind::kBadFileName)
        << name;
  }
  EXPECT_TRUE(dir_.Entries().empty());
}

TEST(HostErrorTest, Win32ErrorsBecomeTheKindsOfDos) {
  struct Case {
    DWORD error;
    FailureKind kind;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, FailureKind::kFileNotFound},
      {ERROR_PATH_NOT_FOUND, FailureKind::kPathNotFound},
      {ERROR_INVALID_NAME, FailureKind::kBadFileName},
      {ERROR_TOO_MANY_OPEN_FILES, FailureKind::kTooManyFiles},
      {ERROR_ACCESS_DENIED, FailureKind::kPathFileAccessError},
      {ERROR_WRITE_PROTECT, FailureKind::kPermissionDenied},
      {ERROR_SHARING_VIOLATION, FailureKind::kPermissionDenied},
      {ERROR_LOCK_VIOLATION, FailureKind::kPermissionDenied},
      {ERROR_NOT_READY, FailureKind::kDiskNotReady},
      {ERROR_DISK_FULL, FailureKind::kDiskFull},
      {ERROR_HANDLE_DISK_FULL, FailureKind::kDiskFull},
      {ERROR_UNRECOGNIZED_MEDIA, FailureKind::kDiskMediaError},
      {ERROR_WRITE_FAULT, FailureKind::kDeviceFault},
      {ERROR_INVALID_DRIVE, FailureKind::kDeviceUnavailable},
      {ERROR_NOT_ENOUGH_MEMORY, FailureKind::kOutOfStringSpace},
      {ERROR_CRC, FailureKind::kDeviceIoError},
      {ERROR_SECTOR_NOT_FOUND, FailureKind::kDeviceIoError},
  };
  // Several Windows errors share one kind, so the number is printed to tell which row failed.
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfHostError(static_cast<int>(c.error)), c.kind) << c.error;
  }
}

}  // namespace
}  // namespace corvenda
