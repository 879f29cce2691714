// Opening files through the host's file system, with real files: one test
// of each case for both hosts. What names only one host has (FIFOs and
// devices, code page 437 on Windows) is tested in files_posix_test.cpp and
// files_win32_test.cpp.
#include "files/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files_testing.h"
#include "files/memory_input_testing.h"
#include "files/scratch_dir_testing.h"

namespace corvenda {
namespace {

using namespace std::string_literals;

// GoogleTest builds a new fixture for each test, so a file that one test opened for reading is not
// remembered by the file system object of the next.
class HostFilesTest : public testing::Test {
 protected:
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(HostFilesTest, ReadsAFileWholeWhateverTheCaseOfItsName) {
  // Holds a NUL, a byte 26 (the DOS end-of-file mark) and a lone line feed, so a reader that stops
  // early or translates line ends fails. The s suffix is needed: without it the string would end
  // at the NUL.
  const std::string bytes = "line 1\r\nline 2\0\032 and after\n"s;
  dir_.Write("Files.Bbs", bytes);
  // Reading must not depend on write access to the file.
  MakeReadOnly(dir_ / "Files.Bbs");
  for (const char* name : {"FILES.BBS", "files.bbs", "Files.Bbs"}) {
    EXPECT_EQ(ReadWhole(*files_->OpenForReading(Text(dir_.DosName(name)))), bytes) << name;
  }
}

TEST_F(HostFilesTest, ReadsAFileAgainFromItsStart) {
  dir_.Write("FILES.BBS", "first line\r\nsecond line\r\n");
  auto input = files_->OpenForReading(Text(dir_.DosName("FILES.BBS")));
  char start[6];
  ASSERT_EQ(input->Read(start, sizeof start), sizeof start);
  input->Rewind();
  EXPECT_EQ(ReadWhole(*input), "first line\r\nsecond line\r\n");
  // The first Rewind started from the middle of the file, at byte 6; this one starts from its end,
  // after a read has already met it.
  input->Rewind();
  EXPECT_EQ(ReadWhole(*input), "first line\r\nsecond line\r\n");
}

// What a reader at offsets may count on, of every kind of input file: the
// host's, bytes in memory and the tests' file in pieces.
TEST_F(HostFilesTest, EveryInputFileReadsAtAnOffsetWholeButAtItsEnd) {
  const std::string bytes = "0123456789";
  dir_.Write("FILE.ZIP", bytes);
  struct Case {
    std::uint64_t offset;
    std::size_t size;
    std::string read;
  };
  // With ten bytes, offset 8 leaves two of the four asked for, and offset 10 is already the end.
  // The last offset guards against overflow: adding 4 to the largest 64-bit value wraps to 3,
  // which a check on offset plus size would take for a place inside the file.
  const Case cases[] = {
      {0, 4, "0123"}, {3, 4, "3456"}, {8, 4, "89"},          {9, 1, "9"},
      {10, 4, ""},    {11, 4, ""},    {0, 0, ""},            {0, 10, bytes},
      {0, 99, bytes}, {std::uint64_t{1} << 40, 4, ""}, {~std::uint64_t{0}, 4, ""},
  };
  std::vector<std::pair<std::string, std::unique_ptr<InputFile>>> inputs;
  inputs.emplace_back("host", files_->OpenForReading(Text(dir_.DosName("FILE.ZIP"))));
  inputs.emplace_back("bytes", std::make_unique<BytesInputFile>(bytes));
  inputs.emplace_back("pieces", std::make_unique<MemoryInput>(bytes, 3));
  for (auto& [what, input] : inputs) {
    EXPECT_EQ(input->Size(), bytes.size()) << what;
    char start[3];
    // Moves the reading position to 3 before any ReadAt, so that the final ReadWhole gives
    // "3456789" only if none of them moved it.
    ASSERT_EQ(input->Read(start, sizeof start), sizeof start) << what;
    for (const Case& c : cases) {
      std::string read(c.size, '\0');
      // Cut to the returned count, so a short read compares as a shorter string rather than one
      // padded with NULs.
      read.resize(input->ReadAt(c.offset, read.data(), c.size));
      EXPECT_EQ(read, c.read) << what << " at " << c.offset << ", " << c.size << " bytes";
    }
    EXPECT_EQ(ReadWhole(*input), "3456789") << what << ": Read goes on where it was";
  }
}

// Offsets past 4 GiB reach their bytes: a sparse file takes no room for them.
TEST_F(HostFilesTest, ReadsAtOffsetsPastFourGigabytes) {
  // An offset cut to 32 bits would turn 4294967301 into 5, just behind "start", where the file
  // holds zeros instead of the marker.
  const std::uint64_t beyond = (std::uint64_t{1} << 32) + 5;
  const std::filesystem::path path = dir_.Write("LARGE.ZIP", "start");
  std::filesystem::resize_file(path, beyond + 16);
  {
    // Opening with in as well as out keeps the resized file; out alone would truncate it. The
    // block closes the stream, so the marker is written out before the file is opened for reading.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(beyond));
    out << "marker";
  }
  auto input = files_->OpenForReading(Text(dir_.DosName("LARGE.ZIP")));
  EXPECT_EQ(input->Size(), beyond + 16);
  std::string read(8, '\0');
  // One byte before the marker, its six bytes and one after it make the eight; the gaps of the
  // sparse file read as NULs.
  read.resize(input->ReadAt(beyond - 1, read.data(), read.size()));
  EXPECT_EQ(read, "\0marker\0"s);
  read.assign(8, '\0');
  // The file ends at beyond + 16, so only four of the eight bytes are left from here.
  read.resize(input->ReadAt(beyond + 12, read.data(), read.size()));
  EXPECT_EQ(read, "\0\0\0\0"s) << "short at the end";
}

// The names a diff's header gives: the entries' case on disk, / between
// components, relative under the current directory and absolute outside it.
TEST_F(HostFilesTest, PatchNamesAreTheHostsPathsFromTheCurrentDirectory) {
  dir_.MakeDir("Area");
  dir_.MakeDir("Area/Sub");
  dir_.MakeDir("Other");
  dir_.Write("Area/Sub/Files.Bbs", "x\r\n");
  dir_.Write("Other/FILES.BBS", "x\r\n");
  // The current directory belongs to the whole process, so it is put back before the test ends.
  // The checks in between are EXPECTs, which let the test run on to that point even when they
  // fail.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Native("Area"));
  // This name leads out of Area to its sibling, so the result must be absolute; that also lets the
  // checks below use it after the directory is restored.
  const std::string outside = files_->PatchName(Text("..\\OTHER\\FILES.BBS"));
  EXPECT_EQ(files_->PatchName(Text("SUB\\FILES.BBS")), "Sub/Files.Bbs");
  EXPECT_EQ(files_->PatchName(Text(".\\sub\\files.bbs")), "Sub/Files.Bbs");
  EXPECT_EQ(files_->PatchName(Text(dir_.DosName("AREA\\SUB\\FILES.BBS"))), "Sub/Files.Bbs");
  // Loads the file under the very name asked for next, since a name that was just opened must give
  // the same patch name as one that was not.
  files_->OpenForReading(Text("sub\\FILES.BBS"));
  EXPECT_EQ(files_->PatchName(Text("sub\\FILES.BBS")), "Sub/Files.Bbs") << "as it was loaded";
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::path(outside).is_absolute()) << outside;
  EXPECT_TRUE(outside.ends_with("/Other/FILES.BBS")) << outside;
  EXPECT_EQ(outside.find('\\'), std::string::npos) << outside;
  EXPECT_TRUE(std::filesystem::exists(outside)) << outside;
}

TEST_F(HostFilesTest, RefusesMissingAndUnusableNames) {
  // Gives both wildcard names below a file they would match if they were expanded, so their
  // refusal must come from the name itself.
  dir_.Write("FILES.BBS", "");
  struct Case {
    std::string name;
    // An empty optional stands for no failure: NEW.BBS cannot be read while it is missing, but may
    // be opened for storing.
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
    // The StoredFile is dropped at once without Commit, so even the successful opening of NEW.BBS
    // must leave the directory with FILES.BBS alone.
    EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(c.name)); }), c.storing) << c.name;
  }
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"})
      << "an open for storing that was not committed leaves nothing behind";
}

}  // namespace
}  // namespace corvenda
