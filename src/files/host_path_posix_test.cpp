/*
 * Tests FindHostPath against a scratch tree that drive T: stands for, with entries that differ
 * only in case. The helpers change the process's environment and current directory and put both
 * back when they are destroyed, so a test must keep them alive while it looks up names. The tree
 * needs a file system that tells case apart, or Twin and TWIN would be one directory.
 */
#include "files/host_path_posix.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "base/failure.h"
#include "files/scratch_dir_testing.h"

namespace corvenda {
namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, since the pointer from getenv may not outlive
    // the change.
    if (const char* old = getenv(name.c_str())) old_ = old;
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class ScopedCurrentDir {
 public:
  // Given a null buffer, getcwd allocates one itself, which the destructor has to free after
  // changing back.
  explicit ScopedCurrentDir(const std::string& directory) : old_(getcwd(nullptr, 0)) {
    EXPECT_EQ(chdir(directory.c_str()), 0);
  }
  ~ScopedCurrentDir() {
    EXPECT_EQ(chdir(old_), 0);
    free(old_);
  }

 private:
  char* old_;
};

// Gives nothing when the name is found; an exception that is not a Failure passes through and
// fails the test.
std::optional<FailureKind> FailureOf(const std::string& name) {
  try {
    FindHostPath(Text(name));
  } catch (const Failure& failure) {
    return failure.kind();
  }
  return std::nullopt;
}

std::string Backslashed(std::string path) {
  for (char& byte : path) {
    if (byte == '/') byte = '\\';
  }
  return path;
}

class HostPathTest : public testing::Test {
 protected:
  // drive_t_ takes its value from dir_, so dir_ must be declared first: members are built in the
  // order of their declaration.
  HostPathTest() : drive_t_(DriveVariable('T'), dir_.path().c_str()) {
    dir_.MakeDir("Area/Sub");
    dir_.MakeDir("Twin");
    dir_.MakeDir("TWIN");
    dir_.Write("Area/Files.Bbs", "");
    dir_.Write("Area/dup.txt", "");
    dir_.Write("Area/DUP.TXT", "");
    dir_.Write("Area/Dup.Txt", "");
  }

  ScratchDir dir_;
  ScopedEnv drive_t_;
};

TEST_F(HostPathTest, FindsEntriesIgnoringCase) {
  struct Case {
    std::string name;
    std::string path;
    bool exists;
  };
  const std::string t = dir_.path();
  // The ".." stays in the expected path because FindHostPath joins components without folding
  // them. The last row reaches the tree from the host's root, with no drive.
  const Case cases[] = {
      {"T:\\AREA\\FILES.BBS", t + "/Area/Files.Bbs", true},
      {"t:\\area\\files.bbs", t + "/Area/Files.Bbs", true},
      {"T:AREA/SUB\\", t + "/Area/Sub", true},
      {"T:\\Area\\\\Sub\\..\\FILES.BBS", t + "/Area/Sub/../Files.Bbs", true},
      // The spelling as written wins over the entries that differ in case.
      {"T:\\AREA\\DUP.TXT", t + "/Area/DUP.TXT", true},
      {"T:\\AREA\\dup.txt", t + "/Area/dup.txt", true},
      {"T:\\TWIN\\NEW.BBS", t + "/TWIN/NEW.BBS", false},
      // A missing final entry keeps its spelling: that is the name a new file gets.
      {"T:\\AREA\\New.Bbs", t + "/Area/New.Bbs", false},
      {"T:", t, true},
      {Backslashed(t) + "\\AREA\\FILES.BBS", t + "/Area/Files.Bbs", true},
  };
  for (const Case& c : cases) {
    HostPath found = FindHostPath(Text(c.name));
    EXPECT_EQ(found.path, c.path) << c.name;
    EXPECT_EQ(found.exists, c.exists) << c.name;
  }
}

TEST_F(HostPathTest, RelativeNamesStartAtTheCurrentDirectory) {
  ScopedCurrentDir inside(dir_ / "Area");
  // The leading "./" is the start directory of a name that has neither a drive nor a root.
  EXPECT_EQ(FindHostPath(Text("files.bbs")).path, "./Files.Bbs");
  EXPECT_EQ(FindHostPath(Text("..\\area\\SUB")).path, "./../Area/Sub");
}

TEST_F(HostPathTest, RefusesWhatNamesNoSingleEntry) {
  struct Case {
    std::string name;
    FailureKind kind;
  };
  // "Dup.TXT" is none of the three spellings on disk but matches them all, so the last component
  // is ambiguous. "twin" matches two directories, and being on the way it gives kPathNotFound
  // instead.
  const Case cases[] = {
      {"T:\\AREA\\Dup.TXT", FailureKind::kFileNotFound},
      {"T:\\twin\\FILES.BBS", FailureKind::kPathNotFound},
      {"T:\\NOWHERE\\FILES.BBS", FailureKind::kPathNotFound},
      {"T:\\AREA\\FILES.BBS\\X", FailureKind::kPathNotFound},
      {"U:\\FILES.BBS", FailureKind::kBadFileName},
      {"T:\\AREA\\*.BBS", FailureKind::kBadFileName},
      {"", FailureKind::kBadFileName},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(c.name), c.kind) << c.name;
}

TEST_F(HostPathTest, DriveNeedsADirectory) {
  ScopedEnv empty(DriveVariable('E'), "");
  EXPECT_EQ(FailureOf("E:\\FILES.BBS"), FailureKind::kBadFileName);
  // The variable is set, so the drive itself is accepted; the failure comes later, when the
  // missing directory is opened to search it.
  ScopedEnv missing(DriveVariable('M'), (dir_ / "gone").c_str());
  EXPECT_EQ(FailureOf("M:\\FILES.BBS"), FailureKind::kPathNotFound);
}

}  // namespace
}  // namespace corvenda
