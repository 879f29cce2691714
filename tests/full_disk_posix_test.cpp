// End-to-end: listings whose new content the disk cannot take, on real file
// systems that run out of room. The failing listing keeps its old content,
// no temporary file is left, the areas before it stay rewritten and the run
// ends with the RunStage 4 report.
//
// The file systems are mounted in a private mount namespace (unshare -m),
// which needs root; elsewhere these tests are skipped.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

const char* const kAreas[] = {"DONE", "FULL", "LATER"};

// Copies SEED onto the file system the case mounts at DISK, fills it as the
// case says, runs corvenda there and copies the result to AFTER. Exits with
// 77 when the file system cannot be made here.
const char kScript[] = R"(set -e
mkdir DISK BACK AFTER
eval "$MOUNT" || exit 77
cp -a SEED/. DISK/
sync
eval "$FILL"
cd DISK
set +e
"$CORVENDA_EXE"
status=$?
cd ..
cp -a DISK/. AFTER/
exit $status
)";

// The listings: each area's name stands for its own; FULL is the large one.
std::string ListingOf(const std::string& area) {
  return area == "FULL" ? MakeListing(1000, 100, 1) : MakeListing(3, 90, 2);
}

bool CanMountPrivately() {
  if (geteuid() != 0) return false;
  Board probe;
  return probe.RunCommand({"unshare", "-m", "true"}).status == 0;
}

struct Case {
  const char* what;
  std::string mount;
  std::string fill;
  int failing;  // index of the area whose storing fails
};

TEST(FullDiskTest, AListingThatDoesNotFitKeepsItsOldContent) {
  if (!CanMountPrivately()) GTEST_SKIP() << "needs root and unshare -m for private mounts";
  // A tmpfs filled to the last 64 KiB: room for the small listing's new
  // content, not for the large one's.
  const std::string fill_but_64k =
      "dd if=/dev/zero of=$DIR/.FILL bs=4096 2>/dev/null || true; truncate -s -64K $DIR/.FILL";
  const std::vector<Case> cases = {
      {"tmpfs out of blocks", "mount -t tmpfs -o size=1m tmpfs DISK", "DIR=DISK; " + fill_but_64k,
       1},
      {"tmpfs out of inodes", "mount -t tmpfs -o size=4m,nr_inodes=32 tmpfs DISK",
       "i=0; while touch DISK/.I$i 2>/dev/null; do i=$((i+1)); done", 0},
      // ext4 on a loop device whose backing file lives on a full tmpfs:
      // every write() succeeds into the page cache, and the device refuses
      // the blocks only when fsync sends them down. (The backing store is
      // left without a free byte: a write to it that only partly fits is
      // taken by the loop device as done, and the rest lost.)
      {"block device refusing writes",
       "mount -t tmpfs -o size=8m tmpfs BACK; truncate -s 64m BACK/disk.img;"
       " mkfs.ext4 -q -F -b 4096 -O ^has_journal BACK/disk.img; mount -o loop BACK/disk.img DISK",
       "dd if=/dev/zero of=BACK/.FILL bs=4096 2>/dev/null || true", 0},
  };
  for (const Case& c : cases) {
    Board board;
    board.Write("SEED/FLSEARCH.CTL", "DONE\r\nFULL\r\nLATER\r\n");
    for (const std::string area : kAreas)
      board.Write("SEED/" + area + "/FILES.BBS", ListingOf(area));
    RunResult run = board.RunCommand({"unshare", "-m", "sh", "-c", kScript},
                                     {"MOUNT=" + c.mount, "FILL=" + c.fill});
    if (run.status == 77) {
      std::printf("skipped \"%s\": cannot be mounted here: %s\n", c.what, run.err.c_str());
      continue;
    }
    ASSERT_TRUE(board.Exists("AFTER/FLSEARCH.CTL")) << c.what << ": " << run.err;
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
    std::string progress = "...\x1b[3D";
    for (int i = 0; i < c.failing; ++i) progress += "\x1b[34mo";
    EXPECT_EQ(run.out, RunOpening() + progress + Report(RunStage::kStoring, kAreas[c.failing]))
        << c.what;
    for (int i = 0; i < 3; ++i) {
      const std::string area = kAreas[i];
      const std::string expected = i < c.failing ? Rewrapped(ListingOf(area)) : ListingOf(area);
      EXPECT_TRUE(board.Read("AFTER/" + area + "/FILES.BBS") == expected) << c.what << ": " << area;
    }
    EXPECT_EQ(TemporaryFileUnder((board.root() / "AFTER").string()), "") << c.what;
  }
}

// A file-size limit (RLIMIT_FSIZE) makes writes fail with EFBIG; it needs
// no privilege.
TEST(FullDiskTest, AFileSizeLimitIsReportedLikeAFullDisk) {
  Board board;
  board.Write("FLSEARCH.CTL", "DONE\r\nFULL\r\nLATER\r\n");
  for (const std::string area : kAreas) board.Write(area + "/FILES.BBS", ListingOf(area));
  RunResult run = board.RunCommand({"prlimit", "--fsize=65536", CORVENDA_EXE});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, RunOpening() + "...\x1b[3D\x1b[34mo" + Report(RunStage::kStoring, "FULL"));
  EXPECT_EQ(board.Read("DONE/FILES.BBS"), Rewrapped(ListingOf("DONE")));
  EXPECT_TRUE(board.Read("FULL/FILES.BBS") == ListingOf("FULL"));
  EXPECT_EQ(board.Read("LATER/FILES.BBS"), ListingOf("LATER"));
  EXPECT_EQ(TemporaryFileUnder(board.root().string()), "");
}

}  // namespace
}  // namespace corvenda::testing
