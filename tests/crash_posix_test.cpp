// End-to-end: runs over a large board killed with SIGKILL at random moments,
// many times over. After every kill each listing holds, byte for byte,
// either its old content or its complete new content; whatever else the
// kill left behind carries the temporary name; and a run after the last
// kill completes and leaves no temporary file in any area. Both ways of
// storing are killed: into unnamed files, and into named ones as on a file
// system without unnamed files.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "board.h"
#include "large_board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

// The kills of each of the two tests: CORVENDA_CRASH_KILLS, all told,
// lowers the count for the builds that run the same code again more slowly
// (Clang, the sanitizers); the default build kills 200.
int Kills() {
  const char* kills = std::getenv("CORVENDA_CRASH_KILLS");
  return (kills != nullptr && std::atoi(kills) > 0 ? std::atoi(kills) : 200) / 2;
}

// The name a store gives its new content until it is renamed.
bool IsTemporaryName(const std::string& name) {
  const std::string prefix = ".FILES.BBS.corvenda-";
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

class CrashTest : public LargeBoardTest {
 protected:
  // Puts every listing back to its old content; notes the temporary files
  // that kills left and that no run has taken away yet.
  void Reset() {
    for (int area = 0; area < kAreas; ++area) {
      for (const std::string& name : Temporaries(area)) left_.insert(AreaName(area) + "/" + name);
      if (board_.Read(AreaName(area) + "/FILES.BBS") != old_[area]) {
        board_.Write(AreaName(area) + "/FILES.BBS", old_[area]);
      }
    }
  }

  // What is in the area besides its listing, all of it temporary files.
  std::vector<std::string> Temporaries(int area) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(board_.root() / AreaName(area))) {
      const std::string name = entry.path().filename().string();
      if (name == "FILES.BBS") continue;
      EXPECT_TRUE(IsTemporaryName(name)) << name;
      names.push_back(name);
    }
    return names;
  }

  // The number of listings that hold their new content; fails the test for
  // one that holds neither.
  int CountNew() {
    int stored = 0;
    for (int area = 0; area < kAreas; ++area) {
      const std::string content = board_.Read(AreaName(area) + "/FILES.BBS");
      if (content == new_[area]) {
        ++stored;
      } else if (content != old_[area]) {
        ADD_FAILURE() << AreaName(area) << " is torn: " << content.size() << " bytes";
      }
    }
    return stored;
  }

  // Kills runs again and again, with these extra environment entries, then
  // lets one run complete.
  void KillAgainAndAgain(const char* way, const std::vector<std::string>& environment) {
    // Each kill waits, polling, until the run has stored a randomly chosen
    // number of areas, then lets it go on for a random moment more, up to
    // about the time one area takes, so that kills fall anywhere in an
    // area's loading, re-wrapping, writing, flushing and renaming.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> area_of_kill(0, kAreas - 1);
    std::uniform_int_distribution<int> extra_microseconds(0, 4000);
    const int kills = Kills();
    int killed = 0, part_way = 0;
    for (int kill_number = 0; kill_number < kills && !HasFailure(); ++kill_number) {
      Reset();
      const int area = area_of_kill(random);
      const pid_t run = board_.Start({CORVENDA_EXE}, environment);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (AreasStoredSoFar() < area &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(extra_microseconds(random)));
      kill(run, SIGKILL);
      if (board_.Wait(run).status == 128 + SIGKILL) ++killed;
      const int stored = CountNew();
      if (stored > 0 && stored < kAreas) ++part_way;
    }
    Reset();
    int waiting = 0;
    for (int area = 0; area < kAreas; ++area) waiting += static_cast<int>(Temporaries(area).size());

    RunResult last = board_.Run({}, environment);
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.out, CompletedRunOutput(kAreas));
    EXPECT_EQ(CountNew(), kAreas);
    EXPECT_EQ(TemporaryFileUnder(board_.root().string()), "") << "the last run took every one away";
    std::printf(
        "%s temporary files: %d kills, %d during a run, %d part way through the board; "
        "%zu temporary files left by kills, %d of them still there before the last run, none "
        "after it\n",
        way, kills, killed, part_way, left_.size(), waiting);
    EXPECT_GT(killed, kills * 3 / 4) << "most kills must land during a run";
    EXPECT_GT(part_way, 0);
  }

  std::set<std::string> left_;  // every temporary file a kill left, by area and name
};

TEST_F(CrashTest, EveryListingIsOldOrNewAfterAKill) {
  KillAgainAndAgain("unnamed", {});
}

// As on a file system without unnamed files, through the test seam: the
// temporary file has its name while it is written, and a kill leaves it.
TEST_F(CrashTest, EveryListingIsOldOrNewAfterAKillWithNamedTemporaryFiles) {
  KillAgainAndAgain("named", {"CORVENDA_TEST_NO_TMPFILE=1"});
}

}  // namespace
}  // namespace corvenda::testing
