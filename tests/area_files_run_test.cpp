// End-to-end: each listing against its area's directory (--files), the
// entries a run adds for the files no entry names (--add-files) and takes
// out for the files that are gone (--drop-missing).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board.h"
#include "layouts/layout_testing.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

// A board of two areas: UTILS lacks two files' entries and has one entry
// without its file; GAMES matches its files.
struct AreasBoard {
  AreasBoard() {
    board.Write("FLSEARCH.CTL", CrLf({"AREAS\\UTILS", "AREAS\\GAMES", "areas\\utils again"}));
    board.Write("AREAS/UTILS/FILES.BBS",
                CrLf({"SHAREWARE UTILITIES", At({{1, "OLDTOOL.ZIP"}, {14, "An old tool"}}),
                      At({{1, "TOOL.ZIP"}, {14, "A tool"}})}));
    for (const char* file : {"tool.zip", "NEWTOOL.ZIP", "PATCH2.ZIP", ".hidden", "FILE_ID.DIZ", "TRANS.TBL",
                             ".FILES.BBS.corvenda-abc123"}) {
      board.Write(std::string("AREAS/UTILS/") + file, "bytes");
    }
    fs::create_directories(board.root() / "AREAS" / "UTILS" / "SUBDIR.ZIP");
    board.Write("AREAS/GAMES/FILES.BBS", CrLf({At({{1, "DOOM.ZIP"}, {14, "Doom"}})}));
    board.Write("AREAS/GAMES/DOOM.ZIP", "bytes");
  }
  Board board;
};

TEST(AreaFilesRunTest, FilesNamesWhatTheListingAndTheDirectoryDoNotShare) {
  AreasBoard areas;
  const auto before = areas.board.Snapshot();
  const RunResult run = areas.board.Run({"--files"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "areas\\utils\\FILES.BBS: 2 files not listed, 1 entry without its file\n"
            "areas\\utils\\FILES.BBS: NEWTOOL.ZIP not listed\n"
            "areas\\utils\\FILES.BBS: PATCH2.ZIP not listed\n"
            "areas\\utils\\FILES.BBS line 2: OLDTOOL.ZIP not in the directory\n"
            "2 listings, 1 matches its files, 1 does not (2 files not listed, 1 entry without its file)\n")
      << "GAMES matches; UTILS is reported once, at its last naming";
  EXPECT_EQ(areas.board.Snapshot(), before) << "--files stores nothing";
}

TEST(AreaFilesRunTest, FilesOverAMatchingBoardAndAMissingDirectory) {
  AreasBoard areas;
  areas.board.Write("AREAS/UTILS/FILES.BBS", CrLf({At({{1, "TOOL.ZIP"}, {14, "A tool"}}), "NEWTOOL.ZIP",
                                                   At({{1, "patch2.zip"}, {14, "A patch"}})}));
  const RunResult matching = areas.board.Run({"--files"});
  EXPECT_EQ(matching.status, 0);
  EXPECT_EQ(matching.out, "2 listings, 2 match their files\n");

  areas.board.Write("FLSEARCH.CTL", CrLf({"AREAS\\GONE", "AREAS\\GAMES"}));
  const RunResult missing = areas.board.Run({"--files"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "corvenda: AREAS\\GONE: the directory cannot be read (Path not found)\n");
  EXPECT_EQ(missing.out, "1 listing, 1 matches its files\n") << "the run goes on";
}

TEST(AreaFilesRunTest, FilesIsRefusedBesideAStoringMode) {
  AreasBoard areas;
  ExpectRefused(areas.board, {"--files", "--check"}, "--check does not go with --files");
  ExpectRefused(areas.board, {"--for=mystic", "--files"}, "--files does not go with --for");
  ExpectRefused(areas.board, {"--files", "--add-files"}, "--add-files does not go with --files");
}

}  // namespace
}  // namespace corvenda::testing
