// End-to-end: listings and control files whose lines end by LF alone, as
// an editor on a Unix host saves them, are read line by line in every mode
// and keep their line ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

std::string WithLfLineEnds(std::string bytes) {
  std::string lf;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes.compare(at, 2, "\r\n") == 0) continue;
    lf += bytes[at];
  }
  return lf;
}

// Long entries, continuation lines for --join, and short lines.
std::string CrLfListing() {
  return MakeListing(6, 150, 3) + "                    | a continuation line of the entry\r\n" +
         "SHORT.ZIP    a short one\r\n" + MakeListing(3, 75, 4);
}

struct Outcome {
  int status;
  std::string out;
  std::string listing;
  std::string control;
};

Outcome RunOver(const std::string& control, const std::string& listing,
                const std::vector<std::string>& args) {
  Board board;
  board.Write("FLSEARCH.CTL", control);
  board.Write("AREA/FILES.BBS", listing);
  board.Write("OTHER/FILES.BBS", listing);
  const RunResult run = board.Run(args);
  return {run.status, run.out, board.Read("AREA/FILES.BBS"), board.Read("FLSEARCH.CTL")};
}

// A listing of LF line ends comes out of every mode as its twin of CR LF
// line ends does, with LF where the twin has CR LF: the stored listing, the
// report and the diff alike. The control file of LF line ends names its
// areas one a line.
TEST(LfListingTest, EveryModeTreatsItAsItsCrLfTwin) {
  const std::vector<std::vector<std::string>> modes = {
      {"5"},           {"--all-rows", "3"},     {"--lines", "5"},       {"--lines=|", "2"},
      {"--join", "5"}, {"--max-lines=9", "5"},  {"-q", "5"},            {"--check", "5"},
      {"--diff", "5"}, {"--check", "--lines", "5"}, {"--diff", "--join=|", "0"},
      {"--keep-layout", "5"}, {"--diff", "--keep-layout", "--width=50"},
  };
  const std::string crlf = CrLfListing();
  for (const std::vector<std::string>& args : modes) {
    const std::string what = args[0];
    const Outcome twin = RunOver("AREA a\r\nOTHER o\r\n", crlf, args);
    const Outcome lf = RunOver("AREA a\nOTHER o\n", WithLfLineEnds(crlf), args);
    EXPECT_EQ(lf.status, twin.status) << what;
    EXPECT_EQ(lf.listing, WithLfLineEnds(twin.listing)) << what;
    EXPECT_EQ(lf.listing.find('\r'), std::string::npos) << what;
    if (args[0] == "--diff") {
      EXPECT_EQ(lf.out, WithLfLineEnds(twin.out)) << what;
    } else {
      EXPECT_EQ(lf.out, twin.out) << what;
    }
  }
}

// Its diff, applied by patch -p0, gives what a run stores; a listing whose
// lines all stay is not stored at all.
TEST(LfListingTest, TheDiffPatchesItAndASettledOneIsNotStored) {
  CORVENDA_SKIP_WITHOUT_PATCH();
  const std::string listing = WithLfLineEnds(CrLfListing());
  Board board;
  board.WriteOneArea("AREA", listing, "AREA a\n");
  const RunResult diff = board.Run({"--diff", "--lines", "5"});
  ASSERT_EQ(diff.status, 1);
  ASSERT_EQ(board.ApplyDiff(diff.out, "patch -p0 --quiet"), 0);
  const std::string patched = board.Read("AREA/FILES.BBS");
  board.Write("AREA/FILES.BBS", listing);
  ASSERT_EQ(board.Run({"--lines", "5"}).status, 0);
  EXPECT_EQ(patched, board.Read("AREA/FILES.BBS"));

  const fs::path stored = board.root() / "AREA/FILES.BBS";
  const auto an_hour_ago = fs::last_write_time(stored) - std::chrono::hours(1);
  fs::last_write_time(stored, an_hour_ago);
  const RunResult again = board.Run({"--lines", "5"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(fs::last_write_time(stored), an_hour_ago) << "a settled listing is left alone";
  EXPECT_EQ(board.Run({"--check", "--lines", "5"}).status, 0);
}

}  // namespace
}  // namespace corvenda::testing
