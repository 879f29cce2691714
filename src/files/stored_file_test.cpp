// The store's contract through the host's file system, with real files: one
// test of each case for both hosts, run with each way of temporary files
// the host has. What only one host has (owners and modes, links, locks;
// attributes, sharing, the wait for a listing held open) is tested beside
// its store, in stored_file_posix_test.cpp and stored_file_win32_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/files.h"
#include "files/files_testing.h"
#include "files/scratch_dir_testing.h"

namespace corvenda {
namespace {

class StoredFileTest : public testing::TestWithParam<Temporaries> {
 protected:
  void Store(const std::string& name, const std::string& bytes) {
    StoreWhole(*files_, name, bytes);
  }
  std::optional<std::string> Content(const std::string& relative) const {
    if (!std::filesystem::exists(dir_.Native(relative))) return std::nullopt;
    return dir_.Read(relative);
  }

  const TemporariesAre taken_{GetParam()};
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
  ScratchDir dir_;
};

INSTANTIATE_TEST_SUITE_P(Temporaries, StoredFileTest, testing::ValuesIn(TemporaryWays()),
                         [](const testing::TestParamInfo<Temporaries>& way) {
                           return std::string(NameOf(way.param));
                         });

TEST_P(StoredFileTest, ReplacesTheListingWhole) {
  const std::string listing = dir_ / "FILES.BBS";
  dir_.Write("FILES.BBS", "old\r\n");
  const std::uint64_t before = FileIdentity(listing);

  Store(dir_.DosName("Files.Bbs"), "new content\r\n");

  EXPECT_EQ(dir_.Read("FILES.BBS"), "new content\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"}) << "the name keeps its case";
  EXPECT_NE(FileIdentity(listing), before) << "the new content took the old one's place whole";
}

TEST_P(StoredFileTest, OldContentStaysUntilCommit) {
  dir_.Write("FILES.BBS", "old\r\n");
  {
    std::unique_ptr<StoredFile> stored = files_->OpenForStoring(Text(dir_.DosName("FILES.BBS")));
    stored->Write("new\r\n");
    EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
  }
  EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"}) << "no temporary file is left";
}

// A file of the temporary name beside the listing that no writer holds was
// left by a run that was killed, and a store takes it away; one that its
// writer holds stays, as does anything named otherwise, a directory, and
// what is beside another listing.
TEST_P(StoredFileTest, OnlyTheLeftoversOfGoneWritersAreRemoved) {
  const std::vector<std::string> left_by_kills = {
      ".FILES.BBS.corvenda-DEAD01", ".FILES.BBS.corvenda-x9Zq0a", ".NEW.BBS.corvenda-DEAD02"};
  const std::vector<std::string> others = {
      ".FILES.BBS.corvenda-ABCDE",  ".FILES.BBS.corvenda-ABCDEFG", ".FILES.BBS.corvenda-ABC-EF",
      ".FILES.BBS.corvenda-ABC.EF", ".OTHER.BBS.corvenda-ABCDEF",  "FILES.BBS.corvenda-ABCDEF",
      ".FILES.BBS.corvenda-"};
  dir_.Write("FILES.BBS", "old\r\n");
  for (const std::string& name : left_by_kills) dir_.Write(name, "a killed run's listing\r\n");
  for (const std::string& name : others) dir_.Write(name, "something else\r\n");
  dir_.Write(".FILES.BBS.corvenda-LIVE01", "a listing being written\r\n");
  WriterHold live(dir_ / ".FILES.BBS.corvenda-LIVE01");
  ASSERT_TRUE(live.holds());
  dir_.MakeDir(".FILES.BBS.corvenda-DIR001");
  dir_.MakeDir("AREA");
  dir_.Write("AREA/.FILES.BBS.corvenda-DEAD03", "another area's\r\n");

  Store(dir_.DosName("FILES.BBS"), "new\r\n");
  Store(dir_.DosName("NEW.BBS"), "new\r\n");

  std::vector<std::string> kept = others;
  for (const char* name : {"FILES.BBS", "NEW.BBS", "AREA", ".FILES.BBS.corvenda-LIVE01",
                           ".FILES.BBS.corvenda-DIR001"}) {
    kept.push_back(name);
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(dir_.Entries(), kept);
  EXPECT_EQ(dir_.Read("FILES.BBS"), "new\r\n");
  EXPECT_EQ(dir_.Entries("AREA"), std::vector<std::string>{".FILES.BBS.corvenda-DEAD03"});

  // Its writer gone, the last one goes with the next run's store.
  live.LetGo();
  StoreWhole(*MakeHostFileSystem(), dir_.DosName("FILES.BBS"), "newer\r\n");
  std::erase(kept, ".FILES.BBS.corvenda-LIVE01");
  EXPECT_EQ(dir_.Entries(), kept);
}

// Two runs store the same listing at once: the second one's look for
// leftovers leaves the first one's temporary file alone, the first one
// stores its listing, and the second, which finds it changed, leaves it.
TEST_P(StoredFileTest, AStoreGoingOnKeepsItsTemporaryFile) {
  const TwoStores stores = StoreTwiceAtOnce(*files_, dir_);
  EXPECT_EQ(stores.first, std::nullopt);
  EXPECT_EQ(stores.second, FailureKind::kPermissionDenied);
  EXPECT_EQ(stores.content, "first\r\n");
  EXPECT_EQ(stores.entries, std::vector<std::string>{"FILES.BBS"});
}

TEST_P(StoredFileTest, CreatesAMissingFile) {
  Store(dir_.DosName("NEW.BBS"), "x\r\n");
  EXPECT_EQ(dir_.Read("NEW.BBS"), "x\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"NEW.BBS"});
}

TEST_P(StoredFileTest, RefusesAReadOnlyListingBeforeWritingAnything) {
  dir_.Write("FILES.BBS", "old\r\n");
  MakeReadOnly(dir_ / "FILES.BBS");
  EXPECT_EQ(FailureOf([&] { files_->OpenForStoring(Text(dir_.DosName("FILES.BBS"))); }),
            FailureKind::kPathFileAccessError);
  EXPECT_EQ(dir_.Read("FILES.BBS"), "old\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"FILES.BBS"});
}

// Rewriting a shared file in place could tear it; the name that was stored
// gets the new listing whole and the other names keep the old one whole.
TEST_P(StoredFileTest, AHardLinkedListingIsReplacedUnderItsOwnName) {
  const std::string listing = dir_ / "FILES.BBS";
  dir_.Write("FILES.BBS", "a longer old listing\r\n");
  std::filesystem::create_hard_link(dir_.Native("FILES.BBS"), dir_.Native("OTHER.BBS"));
  const std::uint64_t before = FileIdentity(listing);

  Store(dir_.DosName("FILES.BBS"), "new\r\n");

  EXPECT_EQ(dir_.Read("FILES.BBS"), "new\r\n");
  EXPECT_EQ(dir_.Read("OTHER.BBS"), "a longer old listing\r\n");
  EXPECT_NE(FileIdentity(listing), before);
  EXPECT_EQ(std::filesystem::hard_link_count(dir_.Native("OTHER.BBS")), 1u);
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"FILES.BBS", "OTHER.BBS"}));
}

// What another program does to a listing between its loading and its
// storing stands; the new content is dropped and nothing is left behind.
TEST_P(StoredFileTest, AListingChangedSinceItWasLoadedIsLeftToTheOtherProgram) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"written", [&] { dir_.Write("FILES.BBS", "other program\r\n"); }},
      {"written, same size", [&] { dir_.Write("FILES.BBS", "OLD, LOADED\r\n"); }},
      {"replaced",
       [&] {
         dir_.Write("NEXT.BBS", "other program\r\n");
         std::filesystem::rename(dir_.Native("NEXT.BBS"), dir_.Native("FILES.BBS"));
       }},
      {"removed", [&] { std::filesystem::remove(dir_.Native("FILES.BBS")); }},
  };
  for (bool before_commit : {false, true}) {
    for (const Case& c : cases) {
      dir_.Write("FILES.BBS", "old, loaded\r\n");
      SetWriteTimeBack(dir_ / "FILES.BBS");
      const Text name(dir_.DosName("FILES.BBS"));
      files_->OpenForReading(name);
      std::unique_ptr<StoredFile> stored;
      if (before_commit) stored = files_->OpenForStoring(name);
      c.change();
      const std::optional<std::string> after = Content("FILES.BBS");
      EXPECT_EQ(FailureOf([&] {
                  if (!before_commit) stored = files_->OpenForStoring(name);
                  stored->Write("new\r\n");
                  stored->Commit();
                }),
                FailureKind::kPermissionDenied)
          << c.what << (before_commit ? " before Commit" : " before storing");
      stored.reset();
      EXPECT_EQ(Content("FILES.BBS"), after) << c.what;
      const std::vector<std::string> left = dir_.Entries();
      EXPECT_LE(left.size(), 1u) << c.what << ": " << (left.empty() ? "" : left.front());
    }
  }
}

TEST_P(StoredFileTest, AListingLoadedAndUnchangedIsStored) {
  dir_.Write("FILES.BBS", "old\r\n");
  const Text name(dir_.DosName("files.bbs"));
  files_->OpenForReading(name);
  Store(std::string(name.Bytes()), "new\r\n");
  files_->OpenForReading(name);
  Store(std::string(name.Bytes()), "newer\r\n");
  EXPECT_EQ(dir_.Read("FILES.BBS"), "newer\r\n");
}

}  // namespace
}  // namespace corvenda
