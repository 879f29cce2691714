// Storing through the host's file system: what only a POSIX host has
// (modes and owners, symbolic links, locks, unnamed files, a file size
// limit, permission bits). The contract of both hosts is stored_file_test.cpp.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files.h"
#include "files/files_testing.h"
#include "files/ordinary_user_posix_testing.h"
#include "files/scratch_dir_testing.h"
#include "host/unique_handle_posix.h"

namespace corvenda {
namespace {

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

// New content that shows where any part of it came from.
std::string Pattern(std::size_t length) {
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < length; ++i) bytes += std::to_string(i) + ",";
  bytes.resize(length);
  return bytes;
}

// Writes fail with EFBIG past a size, instead of the process being killed.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : old_handler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_;
  void (*old_handler_)(int);
};

class PosixStoredFileTest : public testing::Test {
 protected:
  void Store(const std::string& name, const std::string& bytes) {
    StoreWhole(*files_, name, bytes);
  }

  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

TEST_F(PosixStoredFileTest, KeepsTheModeAndOwnerOfTheListing) {
  const std::string listing = dir_.Write("FILES.BBS", "old\r\n");
  ASSERT_EQ(chmod(listing.c_str(), 0640), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(listing.c_str(), kNobody, kNobody), 0);
  }
  const struct stat before = StatusOf(listing);

  Store(dir_.DosName("Files.Bbs"), "new content\r\n");

  EXPECT_EQ(dir_.Read("FILES.BBS"), "new content\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
  const struct stat after = StatusOf(listing);
  EXPECT_NE(after.st_ino, before.st_ino) << "the new content took the old one's place whole";
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (root) {
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNobody);
  }
}

// Whether another open of the file could lock it: false while a writer
// holds its lock.
bool Lockable(const std::string& path) {
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_TRUE(fd.valid()) << path;
  return flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
}

// Whether the file system of the directory has unnamed files.
bool HasUnnamedFiles(const ScratchDir& dir) {
  return UniqueFd(open(dir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)).valid();
}

TEST_F(PosixStoredFileTest, TheNewContentWaitsUnnamedOrInALockedFile) {
  for (const Temporaries way : TemporaryWays()) {
    if (way == Temporaries::kUnnamed && !HasUnnamedFiles(dir_)) continue;
    const TemporariesAre taken(way);
    dir_.Write("FILES.BBS", "old\r\n");
    {
      std::unique_ptr<StoredFile> stored = files_->OpenForStoring(Text(dir_.DosName("FILES.BBS")));
      stored->Write("new\r\n");
      EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
      std::vector<std::string> entries = dir_.Entries();
      if (way == Temporaries::kUnnamed) {
        EXPECT_EQ(entries, std::vector<std::string>{"FILES.BBS"}) << "nothing there to be left";
      } else {
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].substr(0, 20), ".FILES.BBS.corvenda-") << entries[0];
        EXPECT_EQ(entries[0].size(), 26u) << entries[0];
        EXPECT_FALSE(Lockable(dir_ / entries[0])) << "its writer holds its lock";
      }
    }
    EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n") << NameOf(way);
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"}) << NameOf(way);
  }
}

// Of the files of the temporary name, a link or a FIFO is no leftover and
// stays; a dead writer's leftover goes whichever way temporaries are made;
// a run sweeps a directory once, so one left during the run goes with the
// next run.
TEST_F(PosixStoredFileTest, LinksAndFifosStayAndARunSweepsADirectoryOnce) {
  for (const Temporaries way : TemporaryWays()) {
    const TemporariesAre taken(way);
    ScratchDir dir;
    dir.Write("FILES.BBS", "old\r\n");
    dir.Write(".FILES.BBS.corvenda-DEAD01", "a killed run's listing\r\n");
    dir.Write("TARGET.BBS", "a link's target\r\n");
    ASSERT_EQ(symlink("TARGET.BBS", (dir / ".FILES.BBS.corvenda-LINK01").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / ".FILES.BBS.corvenda-FIFO01").c_str(), 0644), 0);
    const std::vector<std::string> kept = {".FILES.BBS.corvenda-FIFO01",
                                           ".FILES.BBS.corvenda-LINK01", "FILES.BBS", "TARGET.BBS"};

    StoreWhole(*files_, dir.DosName("FILES.BBS"), "new\r\n");
    EXPECT_EQ(dir.Entries(), kept) << NameOf(way);
    EXPECT_EQ(dir.Read("TARGET.BBS"), "a link's target\r\n");

    dir.Write(".FILES.BBS.corvenda-DEAD02", "left during the run\r\n");
    StoreWhole(*files_, dir.DosName("FILES.BBS"), "newer\r\n");
    EXPECT_EQ(dir.Entries().size(), kept.size() + 1) << NameOf(way);
    StoreWhole(*MakeHostFileSystem(), dir.DosName("FILES.BBS"), "newest\r\n");
    EXPECT_EQ(dir.Entries(), kept) << NameOf(way);
  }
}

TEST_F(PosixStoredFileTest, AMissingFileGetsTheModeTheUmaskLeaves) {
  for (mode_t mask : {mode_t{022}, mode_t{077}}) {
    const mode_t old_mask = umask(mask);
    Store(dir_.DosName("NEW.BBS"), "x\r\n");
    umask(old_mask);
    EXPECT_EQ(dir_.Read("NEW.BBS"), "x\r\n");
    EXPECT_EQ(StatusOf(dir_ / "NEW.BBS").st_mode & 07777, 0666 & ~mask);
    ASSERT_EQ(unlink((dir_ / "NEW.BBS").c_str()), 0);
  }
  EXPECT_TRUE(dir_.Entries().empty());
}

TEST_F(PosixStoredFileTest, EveryModeWithoutAWriteBitIsReadOnly) {
  const std::string listing = dir_.Write("FILES.BBS", "old\r\n");
  for (mode_t mode : {0444, 0400, 0555, 0}) {
    ASSERT_EQ(chmod(listing.c_str(), mode), 0);
    EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(dir_.DosName("FILES.BBS"))); }),
              FailureKind::kPathFileAccessError)
        << std::oct << mode;
    ASSERT_EQ(chmod(listing.c_str(), 0644), 0);  // so the test can read it back
    EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
  }
}

TEST_F(PosixStoredFileTest, ReplacesTheTargetOfALinkAndKeepsTheLink) {
  dir_.MakeDir("AREA");
  dir_.MakeDir("STORE");
  dir_.Write("STORE/LIST.BBS", "old\r\n");
  ASSERT_EQ(symlink("../STORE/LIST.BBS", (dir_ / "AREA/FILES.BBS").c_str()), 0);

  Store(dir_.DosName("area\\files.bbs"), "new\r\n");

  EXPECT_TRUE(S_ISLNK(StatusOf(dir_ / "AREA/FILES.BBS").st_mode));
  EXPECT_EQ(dir_.Read("STORE/LIST.BBS"), "new\r\n");
  EXPECT_EQ(dir_.Entries("AREA"), std::vector<std::string>{"FILES.BBS"});
  EXPECT_EQ(dir_.Entries("STORE"), std::vector<std::string>{"LIST.BBS"});
}

TEST_F(PosixStoredFileTest, AFailedWriteLeavesTheOldListing) {
  dir_.Write("FILES.BBS", "old\r\n");
  std::unique_ptr<StoredFile> stored = files_->OpenForStoring(Text(dir_.DosName("FILES.BBS")));
  {
    FileSizeLimit limit(64 * 1024);
    EXPECT_EQ(FailureOf([&] { stored->Write(Pattern(1 << 20)); }), FailureKind::kDiskFull);
  }
  EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
  EXPECT_EQ(FailureOf([&] { stored->Commit(); }), FailureKind::kIllegalFunctionCall);
  EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
}

// Without a new file beside it the listing could only be rewritten in
// place, which a full disk or a crash could tear: it is refused instead.
TEST_F(PosixStoredFileTest, RefusesAListingWhoseDirectoryRefusesANewFile) {
  dir_.MakeDir("AREA");
  const std::string listing = dir_.Write("AREA/FILES.BBS", "an old listing, longer\r\n");
  dir_.Write("AREA/SECRET.BBS", "");
  ASSERT_EQ(chmod((dir_ / "AREA/SECRET.BBS").c_str(), 0200), 0);
  if (geteuid() == 0) {
    for (const char* path : {"AREA", "AREA/FILES.BBS", "AREA/SECRET.BBS"}) {
      ASSERT_EQ(chown((dir_ / path).c_str(), kNobody, kNobody), 0);
    }
  }
  ASSERT_EQ(chmod((dir_ / "AREA").c_str(), 0555), 0);
  const ino_t inode = StatusOf(listing).st_ino;

  AsOrdinaryUser(dir_, [&] {
    std::string wrong;
    wrong += Expect(FailureOf([&] {
                      files_->OpenForStoring(Text(dir_.DosName("AREA\\FILES.BBS")));
                    }) == FailureKind::kPathFileAccessError,
                    "the listing was not refused");
    wrong +=
        Expect(dir_.Read("AREA/FILES.BBS") == "an old listing, longer\r\n", "the content changed");
    wrong += Expect(StatusOf(listing).st_ino == inode, "the listing was replaced");
    wrong += Expect(dir_.Entries("AREA").size() == 2, "the directory changed");
    wrong += Expect(FailureOf([&] {
                      files_->OpenForStoring(Text(dir_.DosName("AREA\\NEW.BBS")));
                    }) == FailureKind::kPathFileAccessError,
                    "a new file was not refused");
    wrong += Expect(FailureOf([&] {
                      files_->OpenForReading(Text(dir_.DosName("AREA\\SECRET.BBS")));
                    }) == FailureKind::kPathFileAccessError,
                    "an unreadable file was not refused");
    return wrong;
  });
}

// A listing is refused for writing by what the host would refuse its user,
// also when it was loaded first and its status is at hand: the owner
// without the owner's bit and another user's listing (the host's answer is
// not the permission bits alone for those).
TEST_F(PosixStoredFileTest, RefusesALoadedListingTheUserMayNotWrite) {
  struct Case {
    const char* name;
    mode_t mode;
    bool others;  // another user's, which only root can make
  };
  const Case cases[] = {{"GROUP.BBS", 0460, false}, {"OTHER.BBS", 0644, true}};
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    const std::string path = dir_.Write(c.name, "an old listing\r\n");
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    // Root runs the check as nobody.
    if (root) {
      ASSERT_EQ(chown(path.c_str(), c.others ? 0 : kNobody, kNobody), 0);
    }
  }
  AsOrdinaryUser(dir_, [&] {
    std::string wrong;
    for (const Case& c : cases) {
      if (c.others && !root) continue;
      const Text name(dir_.DosName(c.name));
      files_->OpenForReading(name);
      wrong += Expect(
          FailureOf([&] { files_->CheckStorable(name); }) == FailureKind::kPathFileAccessError,
          std::string(c.name) + " was taken as storable");
      files_->OpenForReading(name);
      wrong += Expect(
          FailureOf([&] { files_->OpenForStoring(name); }) == FailureKind::kPathFileAccessError,
          std::string(c.name) + " was not refused");
      wrong += Expect(dir_.Read(c.name) == "an old listing\r\n", std::string(c.name) + " changed");
    }
    return wrong;
  });
}

// Sets a file's flags (FS_IOC_SETFLAGS) for the life of the object, where
// the file system and the user may; `set()` says whether that happened.
class FileFlags {
 public:
  FileFlags(const std::string& path, int flags) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    set_ = fd_.valid() && ioctl(fd_.get(), FS_IOC_GETFLAGS, &old_) == 0;
    int wanted = old_ | flags;
    set_ = set_ && ioctl(fd_.get(), FS_IOC_SETFLAGS, &wanted) == 0;
  }
  ~FileFlags() {
    if (set_) ioctl(fd_.get(), FS_IOC_SETFLAGS, &old_);
  }
  FileFlags(const FileFlags&) = delete;
  FileFlags& operator=(const FileFlags&) = delete;
  bool set() const { return set_; }

 private:
  UniqueFd fd_;
  int old_ = 0;
  bool set_ = false;
};

// The owner's write bit does not make an immutable listing storable,
// loaded or not: the host refuses it to everyone.
TEST_F(PosixStoredFileTest, RefusesAnImmutableListing) {
  const std::string path = dir_.Write("FILES.BBS", "an old listing\r\n");
  const FileFlags flags(path, FS_IMMUTABLE_FL);
  if (!flags.set()) GTEST_SKIP() << "this user or file system sets no flags";
  const Text name(dir_.DosName("FILES.BBS"));
  EXPECT_EQ(FailureOf([&] { files_->CheckStorable(name); }), FailureKind::kPathFileAccessError);
  files_->OpenForReading(name);
  EXPECT_EQ(FailureOf([&] { files_->CheckStorable(name); }), FailureKind::kPathFileAccessError);
  EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(name); }), FailureKind::kPathFileAccessError);
  EXPECT_EQ(dir_.Read("FILES.BBS"), "an old listing\r\n");
}

}  // namespace
}  // namespace corvenda
