// End-to-end: control files and listings made to hurt. No crash, no hang,
// the proper report for each failure, and no listing lost or changed but
// by a completed store.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

const std::string kListing = MakeListing(3, 90);

// One dot per area counted, the cursor moved back over the dots, then a blue o over the dot of an
// area that is stored. Progress(2, 1) gives two dots, ESC[2D and one o after ESC[34m. dots must be
// at least 1, since terminals take a count of 0 as 1.
std::string Progress(int dots, int done) {
  std::string progress = std::string(static_cast<std::size_t>(dots), '.');
  progress += "\x1b[" + std::to_string(dots) + "D";
  for (int i = 0; i < done; ++i) progress += "\x1b[34mo";
  return progress;
}

struct Case {
  const char* what;
  std::string control;
  // May be null, when the control line alone makes the case.
  std::function<void(Board&)> arrange;
  std::optional<RunStage> stage;  // none: the run completes
  std::string shown_path;  // as the problem line names it
};

// Each board has GOOD/FILES.BBS, which the control lines name first.
void RunCase(const Case& c) {
  Board board;
  board.Write("GOOD/FILES.BBS", kListing);
  board.Write("FLSEARCH.CTL", "GOOD\r\n" + c.control + "\r\n");
  if (c.arrange) c.arrange(board);
  // Taken after arrange, so that what a case sets up belongs to the state a failing run must leave
  // as it was.
  const auto before = board.Snapshot();
  RunResult run = board.Run({});
  EXPECT_EQ(run.status, c.stage ? 1 : 0) << c.what << run.err;
  // A control line too long to read fails the counting pass, before GOOD.
  const bool good_done = c.stage != RunStage::kControlFile;
  // The control file has two lines, so two areas are counted; GOOD is stored before the case's own
  // line is reached, hence one o even when that line fails.
  const std::string progress = good_done ? Progress(2, 1) : "";
  EXPECT_EQ(run.out, !c.stage ? CompletedRunOutput(2)
                              : RunOpening() + progress + Report(*c.stage, c.shown_path))
      << c.what;
  auto after = board.Snapshot();
  EXPECT_EQ(after["GOOD/FILES.BBS"], good_done ? Rewrapped(kListing) : kListing) << c.what;
  // GOOD has just been checked on its own. With its old content put back, the snapshots of a
  // failing run can be compared whole; a completed run rewrites the case's listing too, so there
  // they may differ.
  after["GOOD/FILES.BBS"] = kListing;
  if (c.stage) {
    EXPECT_TRUE(after == before) << c.what << ": files changed";
  }
  EXPECT_EQ(TemporaryFileUnder(board.root().string()), "") << c.what;
}

TEST(HostileInputTest, AreaPaths) {
  // The limit lies between two cases: with 32767 characters the line is read, GOOD is stored and
  // the listing fails, while 32768 stops the run in the counting pass.
  const std::string longest(32767, 'a');
  const std::string component(300, 'b');
  const std::vector<Case> cases = {
      {"through ..", "GOOD\\..\\OTHER", [](Board& b) { b.Write("OTHER/FILES.BBS", kListing); },
       std::nullopt, ""},
      {"a link to a directory", "LINKED",
       [](Board& b) {
         b.Write("REAL/FILES.BBS", kListing);
         symlink("REAL", (b.root() / "LINKED").c_str());
       },
       std::nullopt, ""},
      {"a link to nothing", "DANGLING",
       [](Board& b) { symlink("NOWHERE", (b.root() / "DANGLING").c_str()); }, RunStage::kListing,
       "DANGLING"},
      {"a listing that links to nothing", "AREA",
       [](Board& b) {
         std::filesystem::create_directory(b.root() / "AREA");
         symlink("GONE.BBS", (b.root() / "AREA/FILES.BBS").c_str());
       },
       RunStage::kListing, "AREA"},
      {"a listing that is a FIFO", "AREA",
       [](Board& b) {
         std::filesystem::create_directory(b.root() / "AREA");
         // Opening a FIFO to read normally blocks until a writer comes, and none does here: a run
         // that waited for one would hang.
         mkfifo((b.root() / "AREA/FILES.BBS").c_str(), 0644);
       },
       RunStage::kListing, "AREA"},
      {"a listing that is a device", "AREA",
       [](Board& b) {
         std::filesystem::create_directory(b.root() / "AREA");
         // Reading /dev/zero reaches no end, so the run has to refuse it rather than read it
         // through.
         symlink("/dev/zero", (b.root() / "AREA/FILES.BBS").c_str());
       },
       RunStage::kListing, "AREA"},
      {"a listing that is a directory", "AREA",
       [](Board& b) { std::filesystem::create_directories(b.root() / "AREA/FILES.BBS"); },
       RunStage::kListing, "AREA"},
      {"a name too long for the host", component, nullptr, RunStage::kListing,
       std::string(300, 'B')},
      {"a path too long for the listing name", longest, nullptr, RunStage::kListing,
       std::string(32767, 'A')},
      {"a control line too long for a text", longest + "a", nullptr, RunStage::kControlFile, ""},
  };
  for (const Case& c : cases) RunCase(c);

  Board elsewhere;  // a directory of its own, outside the board
  elsewhere.Write("FILES.BBS", kListing);
  std::string absolute = elsewhere.root().string();
  std::replace(absolute.begin(), absolute.end(), '/', '\\');
  RunCase({"absolute", absolute, nullptr, std::nullopt, ""});
  EXPECT_EQ(elsewhere.Read("FILES.BBS"), Rewrapped(kListing));
}

TEST(HostileInputTest, HugeAndGarbledControlFiles) {
  // Every line but the last names nothing and is passed over.
  Board board;
  std::string control;
  for (int i = 0; i < 99999; ++i) control += "\r\n";
  board.WriteOneArea("A", kListing, control + "A\r\n");
  RunResult run = board.Run({});
  EXPECT_EQ(run.status, 0);
  // The 99999 empty lines and A make 100000 dots. Comparing the size first, and the text with
  // EXPECT_TRUE, keeps a mismatch from printing both long strings.
  EXPECT_EQ(run.out.size(), CompletedRunOutput(100000).size());
  EXPECT_TRUE(run.out == CompletedRunOutput(100000));
  EXPECT_EQ(board.Read("A/FILES.BBS"), Rewrapped(kListing));

  std::mt19937 random(7);
  // Byte 26 is Ctrl-Z, the end of a text file by DOS convention, and turns up about once in 256
  // random bytes. The rounds without it draw again, so that no such mark cuts the 64 KiB short.
  for (bool with_ctrl_z : {true, false}) {
    for (int round = 0; round < 20; ++round) {
      Board garbled;
      std::string bytes(64 * 1024, '\0');
      for (char& byte : bytes) {
        do byte = static_cast<char>(random());
        while (!with_ctrl_z && byte == 26);
      }
      garbled.Write("FLSEARCH.CTL", bytes);
      garbled.Write("AREA/FILES.BBS", kListing);
      const auto before = garbled.Snapshot();
      RunResult garbage = garbled.Run({"5"});
      EXPECT_TRUE(garbage.status == 0 || garbage.status == 1) << garbage.status << garbage.err;
      EXPECT_EQ(garbage.out.substr(0, RunOpening().size()), RunOpening());
      EXPECT_TRUE(garbled.Snapshot() == before) << "round " << round;
    }
  }
}

TEST(HostileInputTest, GarbledListingsAreStoredOrLeftAlone) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    Board board;
    std::string bytes(48 * 1024, '\0');
    // About one byte in four becomes a space, which breaks the garbage into short words; plain
    // random bytes would hold a space about once in 256.
    for (char& byte : bytes) byte = static_cast<char>(random() % 4 == 0 ? ' ' : random());
    board.WriteOneArea("AREA", bytes);
    RunResult run = board.Run({});
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status;
    if (run.status == 1) {
      EXPECT_EQ(board.Read("AREA/FILES.BBS"), bytes);
    }
    EXPECT_EQ(TemporaryFileUnder(board.root().string()), "");
  }
}

TEST(HostileInputTest, AHardLinkedListingKeepsItsOtherNameWhole) {
  Board board;
  board.WriteOneArea("AREA", kListing);
  ASSERT_EQ(link((board.root() / "AREA/FILES.BBS").c_str(), (board.root() / "COPY.BBS").c_str()),
            0);
  EXPECT_EQ(board.Run({}).out, CompletedRunOutput(1));
  EXPECT_EQ(board.Read("AREA/FILES.BBS"), Rewrapped(kListing));
  // Both names began as one file. The old content here shows that the store put a new file under
  // the listing's name; writing into the old one would have changed COPY.BBS as well.
  EXPECT_EQ(board.Read("COPY.BBS"), kListing);
}

}  // namespace
}  // namespace corvenda::testing
