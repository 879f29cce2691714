#include "files/files.h"
#include "files/files_testing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/scratch_dir.h"

namespace corvenda {
namespace {

using namespace std::string_literals;

class HostFilesTest : public testing::Test {
 protected:
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(HostFilesTest, ReadsAFileWhole) {
  const std::string bytes = "line 1\r\nline 2\0\032 and after"s;
  dir_.Write("FILES.BBS", bytes);
  chmod((dir_ / "FILES.BBS").c_str(), 0444);
  EXPECT_EQ(ReadWhole(*files_->OpenForReading(Text(dir_.DosName("files.bbs")))), bytes);
}

TEST_F(HostFilesTest, RefusesWhatIsNotARegularFile) {
  dir_.MakeDir("AREA");
  ASSERT_EQ(mkfifo((dir_ / "FIFO").c_str(), 0644), 0);
  // A FIFO with no writer would hold up an ordinary open for reading for good.
  for (const std::string& name :
       {dir_.DosName("AREA"), dir_.DosName("AREA\\"), dir_.DosName("FIFO"),
        std::string("\\DEV\\NULL"), std::string("/dev/null")}) {
    EXPECT_EQ(FailureOf([&] { files_->OpenForReading(Text(name)); }),
              FailureKind::kPathFileAccessError)
        << name;
    EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(name)); }),
              FailureKind::kPathFileAccessError)
        << name;
  }
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"AREA", "FIFO"}));
}

// A file read ahead is the one opened at its turn until something changes
// it, and only under the name it was read ahead by.
TEST_F(HostFilesTest, AFileReadAheadMatchesItsOpeningUntilItChanges) {
  ASSERT_TRUE(files_->ReadsAhead());
  dir_.Write("FILES.BBS", "line 1\r\n");
  const Text name(dir_.DosName("files.bbs"));
  std::string bytes = "left from before";
  const std::unique_ptr<FileSnapshot> snapshot = files_->ReadAhead(name, 100, bytes);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(bytes, "line 1\r\n");
  EXPECT_FALSE(files_->Matches(*snapshot)) << "not yet opened at its turn";
  files_->OpenForReading(name);
  EXPECT_TRUE(files_->Matches(*snapshot));
  files_->OpenForReading(Text(dir_.DosName("FILES.BBS")));
  EXPECT_FALSE(files_->Matches(*snapshot)) << "opened under another name";

  dir_.Write("FILES.BBS", "line 1 changed\r\n");
  files_->OpenForReading(name);
  EXPECT_FALSE(files_->Matches(*snapshot)) << "changed in place";
  const std::unique_ptr<FileSnapshot> again = files_->ReadAhead(name, 100, bytes);
  ASSERT_TRUE(again);
  dir_.Write("NEW", "line 1 changed\r\n");
  ASSERT_EQ(rename((dir_ / "NEW").c_str(), (dir_ / "FILES.BBS").c_str()), 0);
  files_->OpenForReading(name);
  EXPECT_FALSE(files_->Matches(*again)) << "replaced by a file of the same content";
}

TEST_F(HostFilesTest, ReadsAheadNothingThatCannotBeReadWholeAndNeverFails) {
  dir_.Write("FILES.BBS", "12345");
  dir_.MakeDir("AREA");
  ASSERT_EQ(mkfifo((dir_ / "FIFO").c_str(), 0644), 0);
  std::string bytes;
  for (const std::string& name : {dir_.DosName("NEW.BBS"), dir_.DosName("GONE\\FILES.BBS"),
                                  dir_.DosName("*.BBS"), dir_.DosName("AREA"), dir_.DosName("FIFO"),
                                  std::string("/dev/null")}) {
    EXPECT_FALSE(files_->ReadAhead(Text(name), 100, bytes)) << name;
  }
  EXPECT_FALSE(files_->ReadAhead(Text(dir_.DosName("FILES.BBS")), 4, bytes)) << "over the limit";
  EXPECT_TRUE(files_->ReadAhead(Text(dir_.DosName("FILES.BBS")), 5, bytes));
}

TEST_F(HostFilesTest, RefusesMissingAndUnusableNames) {
  dir_.Write("FILES.BBS", "");
  struct Case {
    std::string name;
    std::optional<FailureKind> reading, storing;
  };
  const Case cases[] = {
      {dir_.DosName("NEW.BBS"), FailureKind::kFileNotFound, std::nullopt},
      {dir_.DosName("GONE\\FILES.BBS"), FailureKind::kPathNotFound, FailureKind::kPathNotFound},
      {dir_.DosName("FILES.BBS\\X"), FailureKind::kPathNotFound, FailureKind::kPathNotFound},
      {dir_.DosName("*.BBS"), FailureKind::kBadFileName, FailureKind::kBadFileName},
      {dir_.DosName("FILES.BB?"), FailureKind::kBadFileName, FailureKind::kBadFileName},
      {dir_.DosName("FILES\x01.BBS"), FailureKind::kBadFileName, FailureKind::kBadFileName},
      {"", FailureKind::kBadFileName, FailureKind::kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf([&] { files_->OpenForReading(Text(c.name)); }), c.reading) << c.name;
    EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(c.name)); }), c.storing) << c.name;
  }
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"})
      << "an open for storing that was not committed leaves nothing behind";
}

}  // namespace
}  // namespace corvenda
