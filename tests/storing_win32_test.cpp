// End-to-end on Windows: runs of corvenda.exe over listings that cannot be
// replaced the simple way. A listing is replaced whole or left as it was,
// never rewritten in place.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

// Another program holds the listing open, sharing it for reading only, all
// through the run: the store waits for it, gives up and reports the area;
// the areas before it are stored and the run ends there.
TEST(WindowsStoreRunTest, AListingHeldOpenElsewhereIsReportedAndKept) {
  Board board;
  const std::string listing = MakeListing(3, 90, 1);
  board.Write("FLSEARCH.CTL", "FIRST\r\nHELD\r\nLAST\r\n");
  for (const char* area : {"FIRST", "HELD", "LAST"}) {
    board.Write(std::string(area) + "/FILES.BBS", listing);
  }
  HANDLE other =
      CreateFileW((board.root() / "HELD/FILES.BBS").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
  RunResult run = board.Run({});
  CloseHandle(other);

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, RunOpening() + "...\x1b[3D\x1b[34mo" + Report(RunStage::kStoring, "HELD"));
  EXPECT_EQ(board.Read("FIRST/FILES.BBS"), Rewrapped(listing));
  EXPECT_EQ(board.Read("HELD/FILES.BBS"), listing);
  EXPECT_EQ(board.Read("LAST/FILES.BBS"), listing);
  EXPECT_EQ(TemporaryFileUnder(board.root().string()), "");
}

TEST(WindowsStoreRunTest, AHardLinkedListingKeepsItsOtherNameWhole) {
  Board board;
  const std::string listing = MakeListing(3, 90, 2);
  board.WriteOneArea("AREA", listing);
  ASSERT_TRUE(CreateHardLinkW((board.root() / "COPY.BBS").c_str(),
                              (board.root() / "AREA/FILES.BBS").c_str(), nullptr));
  EXPECT_EQ(board.Run({}).out, CompletedRunOutput(1));
  EXPECT_EQ(board.Read("AREA/FILES.BBS"), Rewrapped(listing));
  EXPECT_EQ(board.Read("COPY.BBS"), listing);
}

}  // namespace
}  // namespace corvenda::testing
