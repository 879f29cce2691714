// Opening files through the host's file system, with real files: one test
// of each case for both hosts. What names only one host has (FIFOs and
// devices, code page 437 on Windows) is tested in files_posix_test.cpp and
// files_win32_test.cpp.
#include "files/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files_testing.h"
#include "files/scratch_dir_testing.h"

namespace corvenda {
namespace {

using namespace std::string_literals;

// GoogleTest builds a new fixture for each test, so the file system object starts afresh and
// remembers no file that another test opened.
class HostFilesTest : public testing::Test {
 protected:
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(HostFilesTest, ReadsAFileWholeWhateverTheCaseOfItsName) {
  // Holds CR LF, a lone LF, a NUL and byte 26 (octal 032), the DOS end-of-file mark, so a read in
  // text mode or one that stops at a NUL would come out short or changed. The s suffix keeps what
  // follows the NUL.
  const std::string bytes = "line 1\r\nline 2\0\032 and after\n"s;
  dir_.Write("Files.Bbs", bytes);
  // Reading must not ask for the right to write.
  MakeReadOnly(dir_ / "Files.Bbs");
  for (const char* name : {"FILES.BBS", "files.bbs", "Files.Bbs"}) {
    EXPECT_EQ(ReadWhole(*files_->OpenForReading(Text(dir_.DosName(name)))), bytes) << name;
  }
}

TEST_F(HostFilesTest, ReadsAFileAgainFromItsStart) {
  dir_.Write("FILES.BBS", "first line\r\nsecond line\r\n");
  auto input = files_->OpenForReading(Text(dir_.DosName("FILES.BBS")));
  // Six bytes end inside the first line, so the first Rewind starts from the middle of the file
  // and the second from its end.
  char start[6];
  ASSERT_EQ(input->Read(start, sizeof start), sizeof start);
  input->Rewind();
  EXPECT_EQ(ReadWhole(*input), "first line\r\nsecond line\r\n");
  input->Rewind();
  EXPECT_EQ(ReadWhole(*input), "first line\r\nsecond line\r\n");
}

// The names a diff's header gives: the entries' case on disk, / between
// components, relative under the current directory and absolute outside it.
TEST_F(HostFilesTest, PatchNamesAreTheHostsPathsFromTheCurrentDirectory) {
  dir_.MakeDir("Area");
  dir_.MakeDir("Area/Sub");
  dir_.MakeDir("Other");
  dir_.Write("Area/Sub/Files.Bbs", "x\r\n");
  dir_.Write("Other/FILES.BBS", "x\r\n");
  const std::filesystem::path before = std::filesystem::current_path();
  // The current directory belongs to the whole process, so it is put back below for the tests that
  // follow.
  std::filesystem::current_path(dir_.Native("Area"));
  // Other lies beside Area, not under it, so this name has to come out absolute.
  const std::string outside = files_->PatchName(Text("..\\OTHER\\FILES.BBS"));
  EXPECT_EQ(files_->PatchName(Text("SUB\\FILES.BBS")), "Sub/Files.Bbs");
  EXPECT_EQ(files_->PatchName(Text(".\\sub\\files.bbs")), "Sub/Files.Bbs");
  EXPECT_EQ(files_->PatchName(Text(dir_.DosName("AREA\\SUB\\FILES.BBS"))), "Sub/Files.Bbs");
  // Once the file has been opened under this name, asking for its patch name must still give the
  // case on disk, not the case it was opened with.
  files_->OpenForReading(Text("sub\\FILES.BBS"));
  EXPECT_EQ(files_->PatchName(Text("sub\\FILES.BBS")), "Sub/Files.Bbs") << "as it was loaded";
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::path(outside).is_absolute()) << outside;
  EXPECT_TRUE(outside.ends_with("/Other/FILES.BBS")) << outside;
  EXPECT_EQ(outside.find('\\'), std::string::npos) << outside;
  // Checked after the current directory was put back, so the name has to hold wherever the program
  // stands.
  EXPECT_TRUE(std::filesystem::exists(outside)) << outside;
}

TEST_F(HostFilesTest, RefusesMissingAndUnusableNames) {
  dir_.Write("FILES.BBS", "");
  struct Case {
    std::string name;
    // The kind of failure expected from each opening, or nothing where it must succeed. NEW.BBS
    // has both: there is nothing to read, but a file may be created in a directory that exists.
    // Under GONE even storing fails, as the directory itself is missing.
    std::optional<FailureKind> reading, storing;
  };
  const Case cases[] = {
      {dir_.DosName("NEW.BBS"), FailureKind::kFileNotFound, std::nullopt},
      {dir_.DosName("GONE\\FILES.BBS"), FailureKind::kPathNotFound, FailureKind::kPathNotFound},
      {dir_.DosName("*.BBS"), FailureKind::kBadFileName, FailureKind::kBadFileName},
      {dir_.DosName("FILES.BB?"), FailureKind::kBadFileName, FailureKind::kBadFileName},
      {dir_.DosName("FILES\x01.BBS"), FailureKind::kBadFileName, FailureKind::kBadFileName},
      {"", FailureKind::kBadFileName, FailureKind::kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf([&] { files_->OpenForReading(Text(c.name)); }), c.reading) << c.name;
    // The StoredFile is dropped at the end of the statement without a Commit, so NEW.BBS must not
    // show up in the listing below.
    EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(c.name)); }), c.storing) << c.name;
  }
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"})
      << "an open for storing that was not committed leaves nothing behind";
}

}  // namespace
}  // namespace corvenda
