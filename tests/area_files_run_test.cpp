// End-to-end: each listing against its area's directory (--files), the
// entries a run adds for the files no entry names (--add-files) and takes
// out for the files that are gone (--drop-missing).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/zip_writer_testing.h"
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
    // Only NEWTOOL.ZIP and PATCH2.ZIP may count as not listed. The lower-case tool.zip has to
    // match the entry TOOL.ZIP, and the last four names have to be passed over, or the expected
    // count of 2 no longer holds.
    for (const char* file : {"tool.zip", "NEWTOOL.ZIP", "PATCH2.ZIP", ".hidden", "FILE_ID.DIZ", "TRANS.TBL",
                             ".FILES.BBS.corvenda-abc123"}) {
      board.Write(std::string("AREAS/UTILS/") + file, "bytes");
    }
    // A directory whose name looks like an archive's: counted as a file, it would make a third one
    // not listed.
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
  // Status 1 tells of a difference, where a full match gives 0 and a directory that cannot be read
  // gives 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  // The totals count listings and not control lines: three lines naming two areas give "2
  // listings".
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
  // OLDTOOL.ZIP is left out here and the two unlisted files get entries. A bare name without a
  // description counts as an entry, and patch2.zip covers the file PATCH2.ZIP, so nothing is left
  // to report.
  areas.board.Write("AREAS/UTILS/FILES.BBS", CrLf({At({{1, "TOOL.ZIP"}, {14, "A tool"}}), "NEWTOOL.ZIP",
                                                   At({{1, "patch2.zip"}, {14, "A patch"}})}));
  const RunResult matching = areas.board.Run({"--files"});
  EXPECT_EQ(matching.status, 0);
  EXPECT_EQ(matching.out, "2 listings, 2 match their files\n");

  // No directory AREAS\GONE was made on this board. GAMES comes after it, so its line in the
  // totals shows that the run got past the failure.
  areas.board.Write("FLSEARCH.CTL", CrLf({"AREAS\\GONE", "AREAS\\GAMES"}));
  const RunResult missing = areas.board.Run({"--files"});
  // The unreadable area sets the status to 2 although the one listing that was compared matches;
  // the totals leave that area out.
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

// Each piece tests a step on the way to the description "Patch two. Fixes the crash.": the line
// break becomes a space, the colour sequence is taken out, and the text ends at the 0x1A byte.
const std::string kDiz = "Patch two.\r\n\x1b[1mFixes the crash.\r\n\x1a and no more";

// A QuickBBS area in order of name: two files without entries (one an
// archive with its FILE_ID.DIZ), one entry without its file.
struct QuickBbsArea {
  // BETA.TXT, DELTA.ZIP and GAMES.ARJ have no entry, and GONE.ZIP has no file. The three new names
  // all sort between ALPHA.ZIP and OMEGA.ZIP, so a test sees whether they are put in place or just
  // added at the end.
  QuickBbsArea() {
    board.WriteOneArea("AREA", CrLf({At({{1, "ALPHA.ZIP"}, {14, "The first"}}),
                                     At({{1, "GONE.ZIP"}, {14, "A file deleted"}}),
                                     At({{1, "OMEGA.ZIP"}, {14, "The last"}})}));
    for (const char* file : {"ALPHA.ZIP", "OMEGA.ZIP", "BETA.TXT"}) board.Write(std::string("AREA/") + file, "x");
    board.Write("AREA/DELTA.ZIP", WriteZip({{"FILE_ID.DIZ", kDiz}}).bytes);
    // The length of 4 is given because the last byte is a NUL: built from the literal alone, the
    // string would stop before it.
    board.Write("AREA/GAMES.ARJ", std::string("\x60\xea\x20\x00", 4) + "an ARJ archive");
  }
  Board board;
};

TEST(AreaFilesRunTest, AddFilesWritesNewEntriesInOrderDescribedFromTheirArchives) {
  QuickBbsArea area;
  const RunResult run = area.board.Run({"--add-files", "--drop-missing", "5"});
  EXPECT_EQ(run.status, 0);
  // All three files get entries, but only DELTA.ZIP gets a description. The archive that cannot be
  // read costs GAMES.ARJ its description, not its entry, and the status stays 0.
  EXPECT_EQ(run.err,
            "corvenda: AREA\\FILES.BBS: 3 entries added, 1 described from its archive, 1 entry dropped\n"
            "corvenda: AREA\\FILES.BBS: GAMES.ARJ: an archive of a kind not read\n");
  // The new entries stand in order of name, and those without a description are the bare name with
  // nothing after it.
  EXPECT_EQ(area.board.Read("AREA/FILES.BBS"),
            CrLf({At({{1, "ALPHA.ZIP"}, {14, "The first"}}), "BETA.TXT",
                  At({{1, "DELTA.ZIP"}, {14, "Patch two. Fixes the crash."}}), "GAMES.ARJ",
                  At({{1, "OMEGA.ZIP"}, {14, "The last"}})}));
  const auto stored = area.board.Snapshot();
  // GAMES.ARJ has its entry by now, so even the note about its archive must not come back.
  const RunResult again = area.board.Run({"--add-files", "--drop-missing", "5"});
  EXPECT_EQ(again.err, "") << "a second run adds nothing";
  EXPECT_EQ(area.board.Snapshot(), stored);
  EXPECT_EQ(area.board.Run({"--files"}).status, 0);
}

TEST(AreaFilesRunTest, CheckAndDiffShowTheEditsARunMakes) {
  QuickBbsArea area;
  const auto before = area.board.Snapshot();
  // Without --drop-missing the entry of GONE.ZIP stays, so the 3 changed lines are the three new
  // entries of one line each.
  const RunResult check = area.board.Run({"--check", "--add-files", "5"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "AREA\\FILES.BBS: 3 entries to add, 1 described from its archive, 3 lines would change\n"
            "AREA\\FILES.BBS: GAMES.ARJ: an archive of a kind not read\n"
            "1 listing checked, 1 would change (3 lines)\n");
  const RunResult diff = area.board.Run({"--diff", "--add-files", "--drop-missing", "5"});
  EXPECT_EQ(diff.status, 1);
  // Checked before the patch is applied, since ApplyDiff changes this board itself.
  EXPECT_EQ(area.board.Snapshot(), before);
  CORVENDA_SKIP_WITHOUT_PATCH();
  ASSERT_EQ(area.board.ApplyDiff(diff.out), 0);
  const std::string patched = area.board.Read("AREA/FILES.BBS");
  // The first board is patched by now, so the real run needs a fresh one with the same contents.
  // Equal bytes show that the diff holds exactly the edits that a run makes.
  QuickBbsArea ran;
  ASSERT_EQ(ran.board.Run({"--add-files", "--drop-missing", "5"}).status, 0);
  EXPECT_EQ(patched, ran.board.Read("AREA/FILES.BBS"));
}

// A counter layout's listing, which the rule leaves: its new entries carry
// its counter, and their descriptions flow on its continuation lines.
TEST(AreaFilesRunTest, ANewEntryTakesTheListingsLayout) {
  Board board;
  std::vector<std::string> lines;
  // Six entries of two lines each, alike in their columns: the name at 1, the counter at 15, the
  // description at 20 and its continuation at 32.
  for (int n = 0; n < 6; ++n) {
    const std::string name = "DOOM" + std::to_string(n) + ".ZIP";
    lines.push_back(At({{1, name}, {15, "[" + std::to_string(n) + "]"}, {20, "DOOM v1.9, episode " + std::to_string(n)}}));
    lines.push_back(At({{32, "| with sound and music."}}));
    board.Write("CD/" + name, "x");
  }
  board.WriteOneArea("CD", CrLf(lines));
  board.Write("CD/QUAKE.ZIP",
              WriteZip({{"file_id.diz", "Quake shareware, the first episode of it, with words enough to "
                                        "run past the width of the screen and on"}})
                  .bytes);
  board.Write("CD/DOOM3.ZIP", "gone");
  // The entry DOOM3.ZIP stays in the listing written above, so it is the one to be dropped.
  std::filesystem::remove(board.root() / "CD" / "DOOM3.ZIP");
  const RunResult run = board.Run({"--add-files", "--drop-missing", "5"});
  EXPECT_EQ(run.status, 0);
  // Leaving the layout concerns the existing lines' form only: entries are still added and dropped
  // in such a listing.
  EXPECT_NE(run.err.find("counter layout, left as it is"), std::string::npos) << run.err;
  std::vector<std::string> expected = lines;
  expected.erase(expected.begin() + 6, expected.begin() + 8);
  // QUAKE.ZIP sorts after the DOOM files and so comes last, with its counter at 0. The 59
  // characters of its first line fill columns 20 to 78; the next word, "to", would end at column
  // 81, so it goes to the continuation line.
  expected.push_back(At({{1, "QUAKE.ZIP"}, {15, "[0]"}, {20, "Quake shareware, the first episode of it, with words enough"}}));
  expected.push_back(At({{32, "| to run past the width of the screen and on"}}));
  EXPECT_EQ(board.Read("CD/FILES.BBS"), CrLf(expected));
}

TEST(AreaFilesRunTest, AFormWritesTheNewEntriesWithTheRest) {
  QuickBbsArea area;
  // The form goes to a file of its own in the area's directory, and it must show the listing as
  // edited: new entries in, GONE.ZIP out.
  ASSERT_EQ(area.board.Run({"--for=mystic", "--add-files", "--drop-missing", "--to=FILES.MYS"}).status, 0);
  const std::string form = area.board.Read("AREA/FILES.MYS");
  for (const char* name : {"ALPHA.ZIP", "BETA.TXT", "DELTA.ZIP", "GAMES.ARJ", "OMEGA.ZIP"}) {
    EXPECT_NE(form.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(form.find("GONE.ZIP"), std::string::npos);
  EXPECT_NE(form.find("Patch two. Fixes the crash."), std::string::npos);
}

// What cannot be an entry is named, and a listing none of whose files is
// there is kept apart from them and left.
TEST(AreaFilesRunTest, NamesWhatCannotBeAddedAndLeavesAListingApartFromItsFiles) {
  // The only entry has no file and the only file has no entry, which is what sets this listing
  // apart from its files.
  Board board;
  // A line the rule would re-wrap: the listing is left whole, by every mode.
  const std::string apart = CrLf({At({{1, "GONE.ZIP"}, {14, "Not here, " + std::string(80, 'x') + " and more"}})});
  board.WriteOneArea("AREA", apart);
  board.Write("AREA/MY FILE.ZIP", "x");
  // No mode may change the board, so one board serves all three. The second argument differs in
  // each list and labels a failure.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--add-files", "--drop-missing", "5"}, {"--drop-missing", "--keep-layout"}, {"--drop-missing", "--for=mystic"}}) {
    const RunResult run = board.Run(args);
    EXPECT_EQ(run.status, 0) << args[1];
    EXPECT_EQ(run.err, "corvenda: AREA\\FILES.BBS: no entry's file is in the directory; left as it is\n") << args[1];
    EXPECT_EQ(board.Read("AREA/FILES.BBS"), apart) << args[1];
  }
  const RunResult check = board.Run({"--drop-missing", "--check", "5"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out,
            "AREA\\FILES.BBS: no entry's file is in the directory; left as it is\n"
            "1 listing checked, none would change\n");
  // With one entry's file in place the listing is edited again, and the file that cannot be added
  // is named. The reason after "not added, " is left open here; the next test pins it.
  board.Write("AREA/GONE.ZIP", "x");
  const RunResult named = board.Run({"--add-files", "5"});
  EXPECT_NE(named.err.find("AREA\\FILES.BBS: MY FILE.ZIP: not added, "), std::string::npos) << named.err;
}


// A listing named twice is edited at its first naming; the later one
// reads what that left. --check says the edits at the last naming, where
// it reports, and a run says each line of them once.
TEST(AreaFilesRunTest, AListingNamedTwiceIsEditedAndSaidOnce) {
  AreasBoard areas;
  areas.board.Write("AREAS/UTILS/MY FILE.ZIP", "x");
  // The check stores nothing, so the run below still finds the unedited listing. Its 3 lines are
  // two entries added and one dropped.
  const RunResult check = areas.board.Run({"--add-files", "--drop-missing", "--check", "5"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "areas\\utils\\FILES.BBS: 2 entries to add, 1 entry to drop, 3 lines would change\n"
            "areas\\utils\\FILES.BBS: MY FILE.ZIP: not added, the name holds a space\n"
            "2 listings checked, 1 would change (3 lines)\n");
  const RunResult run = areas.board.Run({"--add-files", "--drop-missing", "5"});
  EXPECT_EQ(run.status, 0);
  // Said under the first naming's spelling. MY FILE.ZIP is still without an entry when the second
  // naming is reached, yet its line must not come twice.
  EXPECT_EQ(run.err,
            "corvenda: AREAS\\UTILS\\FILES.BBS: 2 entries added, 1 entry dropped\n"
            "corvenda: AREAS\\UTILS\\FILES.BBS: MY FILE.ZIP: not added, the name holds a space\n");
}

}  // namespace
}  // namespace corvenda::testing
