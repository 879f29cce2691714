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
#include "files/scratch_dir_testing.h"

namespace corvenda {
namespace {

using namespace std::string_literals;

class PosixHostFilesTest : public testing::Test {
 protected:
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(PosixHostFilesTest, RefusesWhatIsNotARegularFile) {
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

// A name that goes on under a file is no path on a POSIX host.
TEST_F(PosixHostFilesTest, RefusesANameUnderAFile) {
  dir_.Write("FILES.BBS", "");
  EXPECT_EQ(FailureOf([&] { files_->OpenForReading(Text(dir_.DosName("FILES.BBS\\X"))); }),
            FailureKind::kPathNotFound);
  EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(dir_.DosName("FILES.BBS\\X"))); }),
            FailureKind::kPathNotFound);
}

}  // namespace
}  // namespace corvenda
