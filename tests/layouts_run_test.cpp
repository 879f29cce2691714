// End-to-end: a board of listings in the layouts of other boards and
// CD-ROM collections, read by --layout, re-wrapped in their own layouts by
// --keep-layout, and left to the default rule's own where they are QuickBBS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board.h"
#include "board_imports.h"
#include "layouts/layout_testing.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

const std::string kLongWords =
    "the whole first episode, with words enough to run past the width of the screen";

std::string CounterListing() {
  std::vector<std::string> lines = {" Games from the CD-ROM", " ------------------", ""};
  for (int n = 0; n < 6; ++n) {
    lines.push_back(At({{1, "DOOM" + std::to_string(n) + ".ZIP"}, {15, "[4]"}, {20, "DOOM v1.9, " + kLongWords}}));
    lines.push_back(At({{32, "| with sound and music."}}));
  }
  return CrLf(lines);
}

std::string SizeDateListing() {
  std::vector<std::string> lines;
  for (int n = 0; n < 6; ++n) {
    lines.push_back(At({{1, "QMODEM" + std::to_string(n) + ".ZIP"}, {17, "413220"}, {25, "06-14-93"},
                        {35, "Qmodem Pro 4.5, terminal with scripts"}}));
    lines.push_back(At({{35, "and a host mode. Shareware, " + kLongWords}}));
  }
  return CrLf(lines);
}

std::string DateListing() {
  std::vector<std::string> lines;
  for (int n = 0; n < 5; ++n) {
    lines.push_back(At({{1, "GOAT" + std::to_string(n) + ".ZIP"}, {15, "04/28/93"}, {24, "PCX pictures of a goat"}}));
    lines.push_back(" PCX pictures of a goat, 16 colours, " + kLongWords);
  }
  return CrLf(lines);
}

std::string QuickBbsListing() { return MakeListing(8, 120, 7); }

struct MixedBoard {
  MixedBoard() {
    board.Write("FLSEARCH.CTL", "CD\\GAMES g\r\nCD\\COMMS c\r\nCD\\PICS p\r\nLOCAL l\r\ncd\\games again\r\n");
    board.Write("CD/GAMES/FILES.BBS", CounterListing());
    board.Write("CD/COMMS/FILES.BBS", SizeDateListing());
    board.Write("CD/PICS/FILES.BBS", DateListing());
    board.Write("LOCAL/FILES.BBS", QuickBbsListing());
  }
  Board board;
};

TEST(LayoutsRunTest, TheLayoutOfEachListingIsReportedOnce) {
  MixedBoard mixed;
  const auto before = mixed.board.Snapshot();
  const RunResult run = mixed.board.Run({"--layout"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "CD\\COMMS\\FILES.BBS: size, date layout, 6 entries, description at column 35, continuation "
            "spaces, text at column 35, 0 other lines\n"
            "CD\\PICS\\FILES.BBS: date layout, 5 entries, description at column 24, continuation one "
            "space, long descriptions, 0 other lines\n"
            "LOCAL\\FILES.BBS: QuickBBS layout, 8 entries, description at column 14, no continuation "
            "lines, 0 other lines\n"
            "cd\\games\\FILES.BBS: counter layout, 6 entries, description at column 20, continuation "
            "\"|\" at column 32 text at column 34, 3 other lines\n"
            "4 listings, 1 QuickBBS, 3 of other layouts\n");
  EXPECT_EQ(mixed.board.Snapshot(), before) << "--layout stores nothing";
}

// Without --keep-layout, the default rule re-wraps the QuickBBS listing
// alone, and --check names the others, each once, as left.
TEST(LayoutsRunTest, CheckNamesTheListingsTheRuleLeaves) {
  MixedBoard mixed;
  const RunResult run = mixed.board.Run({"--check", "5"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "CD\\COMMS\\FILES.BBS: size, date layout, left as it is\n"
            "CD\\PICS\\FILES.BBS: date layout, left as it is\n"
            "LOCAL\\FILES.BBS: 8 lines would change\n"
            "cd\\games\\FILES.BBS: counter layout, left as it is\n"
            "4 listings checked, 1 would change (8 lines), 3 left as they are\n");
  EXPECT_EQ(run.err, "");
}

// Every line of `listing` within `width`, or a row of one word (after
// `head`, on an entry's line).
void ExpectRowsWithin(const std::string& listing, int width, const std::string& head = "\n") {
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int columns = 0;
    for (const char byte : line) columns = byte == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
    if (columns <= width) continue;
    const std::size_t text =
        line.starts_with(head) ? head.size() : line.find_first_not_of(" |\t");
    EXPECT_EQ(line.find(' ', text), std::string::npos) << line;
  }
}

TEST(LayoutsRunTest, KeepLayoutReflowsEachListingInItsOwnLayout) {
  MixedBoard mixed;
  const RunResult diff = mixed.board.Run({"--diff", "--keep-layout", "5"});
  ASSERT_EQ(diff.status, 1);
  MixedBoard stored;
  ASSERT_EQ(stored.board.Run({"--keep-layout", "5"}).status, 0);
  EXPECT_EQ(stored.board.Read("CD/GAMES/FILES.BBS").substr(0, 200),
            CrLf({" Games from the CD-ROM", " ------------------", "",
                  "DOOM0.ZIP     [4]  DOOM v1.9, the whole first episode, with words enough to run",
                  "                               | past the width of the screen with sound and"})
                .substr(0, 200));
  for (const char* name : {"CD/GAMES/FILES.BBS", "CD/COMMS/FILES.BBS", "CD/PICS/FILES.BBS"}) {
    ExpectRowsWithin(stored.board.Read(name), 79);
  }
  // The QuickBBS listing gets what a run without --keep-layout gives it.
  EXPECT_EQ(stored.board.Read("LOCAL/FILES.BBS"), Rewrapped(QuickBbsListing(), 5));

  if (HasPatch()) {
    EXPECT_EQ(mixed.board.ApplyDiff(diff.out), 0);
    EXPECT_EQ(mixed.board.Snapshot(), stored.board.Snapshot());
  }
  const auto once = stored.board.Snapshot();
  EXPECT_EQ(stored.board.Run({"--check", "--keep-layout", "5"}).status, 0) << "a second run changes nothing";
  ASSERT_EQ(stored.board.Run({"--keep-layout", "5"}).status, 0);
  EXPECT_EQ(stored.board.Snapshot(), once);
}

// --keep-layout stores only what it re-flows: a listing with nothing past
// the width is left alone, Ctrl-Z and all; one it re-flows keeps what ends
// its file; a date layout's short line stays however long.
TEST(LayoutsRunTest, KeepLayoutStoresOnlyWhatItReflows) {
  std::vector<std::string> fitting;
  for (int n = 0; n < 6; ++n) {
    fitting.push_back(At({{1, "DOOM" + std::to_string(n) + ".ZIP"}, {15, "[4]"}, {20, "DOOM v1.9"}}));
    fitting.push_back(At({{32, "| with sound and music."}}));
  }
  std::vector<std::string> dates;
  for (int n = 0; n < 5; ++n) {
    dates.push_back(At({{1, "GOAT" + std::to_string(n) + ".ZIP"}, {15, "04/28/93"}, {24, "PCX pictures"}}));
    dates.push_back(" PCX pictures of a goat, 16 colours");
  }
  dates.push_back(At({{1, "GOAT.ZIP"}, {15, "04/28/93"}, {24, kLongWords}}));
  dates.push_back(" PCX pictures of a goat, 16 colours");
  struct Case {
    const char* what;
    std::string listing;
    // What a run stores; the listing itself where it is left alone.
    std::string stored;
  };
  std::string long_last = CounterListing();
  long_last.resize(long_last.size() - 2);
  const std::string reflowed = [] {
    Board board;
    board.Write("FLSEARCH.CTL", "A\r\n");
    board.Write("A/FILES.BBS", CounterListing());
    board.Run({"--keep-layout"});
    return board.Read("A/FILES.BBS");
  }();
  const Case cases[] = {
      {"nothing past the width, then Ctrl-Z", CrLf(fitting) + "\x1a", CrLf(fitting) + "\x1a"},
      {"nothing past the width, the last line without its end",
       CrLf(fitting).substr(0, CrLf(fitting).size() - 2), CrLf(fitting).substr(0, CrLf(fitting).size() - 2)},
      {"re-flowed, then Ctrl-Z and what follows it", CounterListing() + "\x1a\0junk", reflowed + "\x1a\0junk"},
      {"re-flowed, the last line without its end", long_last, reflowed.substr(0, reflowed.size() - 2)},
      {"a date layout's short line past the width", CrLf(dates), CrLf(dates)},
  };
  for (const Case& c : cases) {
    Board board;
    board.Write("FLSEARCH.CTL", "A\r\n");
    board.Write("A/FILES.BBS", c.listing);
    const bool changes = c.stored != c.listing;
    const RunResult check = board.Run({"--check", "--keep-layout"});
    EXPECT_EQ(check.status, changes ? 1 : 0) << c.what;
    EXPECT_EQ(check.out.find("A\\FILES.BBS") != std::string::npos, changes) << c.what << check.out;
    ASSERT_EQ(board.Run({"--keep-layout"}).status, 0) << c.what;
    EXPECT_EQ(board.Read("A/FILES.BBS"), c.stored) << c.what;
  }
}

// A QuickBBS listing, odd bytes and all, gets under --keep-layout exactly
// what every mode gives it without, whatever the number and options.
TEST(LayoutsRunTest, AQuickBbsBoardIsTheSameWithAndWithoutKeepLayout) {
  const std::vector<std::string> listings = {
      QuickBbsListing(), MakeListing(30, 65, 2) + "lone CR\rLF\ninside\r\n\x1A" + "tail",
      Rewrapped(MakeListing(12, 200, 5), 5), std::string("A.ZIP\0 x\r\n") + MakeListing(3, 300, 9) + "no end",
      MakeListing(4, 150, 4) + "                   | a continuation line\r\n"};
  const std::vector<std::vector<std::string>> modes = {
      {"5"}, {"0"}, {"--all-rows", "3"}, {"--lines", "5"}, {"--join=|", "2"}, {"--check", "5"}, {"--diff", "5"},
      {"--max-lines=20", "5"}};
  for (const std::vector<std::string>& args : modes) {
    Board plain, kept;
    for (Board* board : {&plain, &kept}) {
      std::string control;
      for (std::size_t k = 0; k < listings.size(); ++k) {
        board->Write("A" + std::to_string(k) + "/FILES.BBS", listings[k]);
        control += "A" + std::to_string(k) + "\r\n";
      }
      board->Write("FLSEARCH.CTL", control);
    }
    std::vector<std::string> with = args;
    with.insert(with.begin(), "--keep-layout");
    const RunResult without_it = plain.Run(args);
    const RunResult with_it = kept.Run(with);
    EXPECT_EQ(with_it.status, without_it.status) << args[0];
    EXPECT_EQ(with_it.out, without_it.out) << args[0];
    EXPECT_EQ(kept.Snapshot(), plain.Snapshot()) << args[0];
  }
}

// Random entries in each layout, re-flowed at random widths: the words of
// every entry come back in their order, every row within the width, and a
// second run changes nothing.
TEST(LayoutsRunTest, ReflowKeepsEveryWordInOrderWithinTheWidth) {
  std::mt19937 random(30);
  const auto word = [&] {
    static const char* const kWords[] = {"a", "word", "description", "v1.9", "(c)", "386", "longer-word",
                                         "x"};
    std::string w = kWords[random() % 8];
    if (random() % 40 == 0) w = std::string(50 + random() % 40, 'w');
    return w;
  };
  const auto words = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + word();
    return text;
  };
  struct Shape {
    const char* head;        // the name and fields, up to the description
    std::string under;       // what a continuation line holds before its text
  } shapes[] = {{"F.ZIP         [4]  ", std::string(31, ' ') + "| "},
                {"F.ZIP           413220  06-14-93  ", std::string(34, ' ')},
                {"F.ZIP      [00]  ", "\t\t  "},
                {"F.ZIP        ", std::string(18, ' ')}};
  for (int round = 0; round < 40; ++round) {
    const Shape& shape = shapes[round % 4];
    const int width = 45 + static_cast<int>(random() % 100);
    std::vector<std::string> lines;
    std::vector<std::string> entry_words;
    for (int n = 0; n < 6 + static_cast<int>(random() % 6); ++n) {
      const std::string first = words(1 + static_cast<int>(random() % 20));
      const std::string rest = words(1 + static_cast<int>(random() % 20));
      lines.push_back(shape.head + first);
      lines.push_back(shape.under + rest);
      entry_words.push_back(first + " " + rest);
    }
    Board board;
    board.WriteOneArea("A", CrLf(lines));
    const RunResult run = board.Run({"--keep-layout", "--width=" + std::to_string(width)});
    ASSERT_EQ(run.status, 0) << round << run.err << run.out;
    const std::string stored = board.Read("A/FILES.BBS");
    ExpectRowsWithin(stored, width, shape.head);
    // The words of each entry, read back.
    std::vector<std::string> read_words;
    std::istringstream in(stored);
    std::string line;
    const std::string head = shape.head;
    while (std::getline(in, line)) {
      line.pop_back();
      const bool entry = line.compare(0, head.size(), head) == 0;
      std::string text = entry ? line.substr(head.size()) : line.substr(line.find_first_not_of(" \t|"));
      if (entry) {
        read_words.push_back(text);
      } else {
        read_words.back() += " " + text;
      }
    }
    EXPECT_EQ(read_words, entry_words) << round << " at width " << width;
    EXPECT_EQ(board.Run({"--check", "--keep-layout", "--width=" + std::to_string(width)}).status, 0)
        << round;
  }
}

// A listing keeps for the run the layout it was first read with. The rule's
// cut takes the indent off a long indented line, so that a QuickBBS
// listing re-wrapped once reads as a continued layout; named twice, it
// still gets two passes of the rule, as a run without --keep-layout gives.
TEST(LayoutsRunTest, AQuickBbsListingNamedTwiceGetsTheRuleTwice) {
  std::vector<std::string> lines;
  for (int n = 0; n < 6; ++n) {
    lines.push_back(
        At({{1, "F" + std::to_string(n) + ".ZIP"}, {14, "A game of space pirates, for two"}}));
    lines.push_back("  Needs a 386 and four megabytes of memory, with a sound card for its music");
    lines.push_back(At({{19, "and a mouse."}}));
  }
  const std::string listing = CrLf(lines);
  Board once;
  once.WriteOneArea("A", listing);
  ASSERT_EQ(once.Run({"5"}).status, 0);
  ASSERT_EQ(once.Run({"--layout"}).out.find("A\\FILES.BBS: continued layout"), 0u);

  Board plain, kept;
  for (Board* board : {&plain, &kept}) board->WriteOneArea("A", listing, "A\r\na again\r\n");
  EXPECT_EQ(kept.Run({"--check", "--keep-layout", "--width=60", "5"}).out,
            plain.Run({"--check", "5"}).out);
  ASSERT_EQ(plain.Run({"5"}).status, 0);
  ASSERT_EQ(kept.Run({"--keep-layout", "--width=60", "5"}).status, 0);
  EXPECT_EQ(kept.Read("A/FILES.BBS"), plain.Read("A/FILES.BBS"));
}

// A listing whose description column leaves too few columns within the
// width is kept as it is and named; the next area is still re-wrapped.
TEST(LayoutsRunTest, AListingWithoutRoomForTextIsKeptAndNamed) {
  Board board;
  std::vector<std::string> lines;
  for (int n = 0; n < 6; ++n) {
    lines.push_back(At({{1, "F" + std::to_string(n) + ".ZIP"}, {40, "[1]"}, {45, kLongWords}}));
  }
  board.Write("FLSEARCH.CTL", "NARROW\r\nLOCAL\r\n");
  board.Write("NARROW/FILES.BBS", CrLf(lines));
  board.Write("LOCAL/FILES.BBS", QuickBbsListing());
  const RunResult run = board.Run({"--keep-layout", "--width=50"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "corvenda: NARROW\\FILES.BBS: the text column 45 leaves fewer than 10 columns within the "
            "width 50; kept as it is\n");
  EXPECT_EQ(board.Read("NARROW/FILES.BBS"), CrLf(lines));
  EXPECT_EQ(board.Read("LOCAL/FILES.BBS"), Rewrapped(QuickBbsListing(), 0));
  EXPECT_EQ(board.Run({"--check", "--keep-layout", "--width=50"}).status, 2);
}

// The shared corpus listing is an export of today's tools: the fields two
// spaces after names of every length, the descriptions below the entries'
// lines. It has more than 1000 lines.
std::string ExportListing() {
  std::ifstream in(CORVENDA_CORPUS_DIR "/bfds/FILES.BBS", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of each entry of a listing of CR LF lines: a line that starts
// with a name and the indented lines under it.
std::vector<std::vector<std::string>> EntriesOf(const std::string& listing) {
  std::vector<std::vector<std::string>> entries;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    line.pop_back();
    if (line.starts_with(' ') && !entries.empty()) {
      entries.back().push_back(line);
    } else {
      entries.push_back({line});
    }
  }
  return entries;
}

TEST(LayoutsRunTest, AnExportKeepsItsLayoutAndOnlyItsEntriesPastTheWidthChange) {
  const std::string listing = ExportListing();
  ASSERT_FALSE(listing.empty());
  const std::vector<std::vector<std::string>> before = EntriesOf(listing);
  // The entries with a row past column 79, and their lines.
  std::vector<bool> long_ones;
  std::size_t long_lines = 0;
  for (const std::vector<std::string>& entry : before) {
    long_ones.push_back(std::any_of(entry.begin(), entry.end(),
                                    [](const std::string& row) { return row.size() > 79; }));
    if (long_ones.back()) long_lines += entry.size();
  }
  ASSERT_EQ(std::count(long_ones.begin(), long_ones.end(), true), 7);

  Board board;
  board.Write("FLSEARCH.CTL", "BFDS\r\n");
  board.Write("BFDS/FILES.BBS", listing);
  const std::string entries = std::to_string(before.size()) + " entries";
  EXPECT_EQ(
      board.Run({"--layout"}).out,
      "BFDS\\FILES.BBS: date, size layout, " + entries +
          ", description at column 34, continuation spaces, text at column 34, 0 other lines\n"
          "1 listing, 0 QuickBBS, 1 of another layout\n");
  EXPECT_EQ(board.Run({"--check", "--max-lines=0"}).out,
            "BFDS\\FILES.BBS: date, size layout, left as it is\n"
            "1 listing checked, none would change, 1 left as it is\n");
  const std::string lines = std::to_string(long_lines) + " lines";
  EXPECT_EQ(board.Run({"--check", "--keep-layout"}).out,
            "BFDS\\FILES.BBS: " + lines + " would change\n1 listing checked, 1 would change (" +
                lines + ")\n");

  ASSERT_EQ(board.Run({"--keep-layout"}).status, 0);
  const std::string kept = board.Read("BFDS/FILES.BBS");
  ExpectRowsWithin(kept, 79);
  const std::vector<std::vector<std::string>> after = EntriesOf(kept);
  ASSERT_EQ(after.size(), before.size());
  const auto words = [](const std::vector<std::string>& entry) {
    std::string text;
    for (const std::string& row : entry) text += " " + row;
    return WordsOf(text);
  };
  for (std::size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(after[k].front(), before[k].front()) << "the entry line stays";
    if (!long_ones[k]) {
      EXPECT_EQ(after[k], before[k]);
      continue;
    }
    EXPECT_EQ(words(after[k]), words(before[k])) << before[k].front();
    for (std::size_t r = 1; r < after[k].size(); ++r) {
      EXPECT_EQ(after[k][r].find_first_not_of(' '), 33u) << after[k][r];
    }
  }
  EXPECT_EQ(board.Run({"--check", "--keep-layout"}).status, 0)
      << "a second run changes nothing";
}

TEST(LayoutsRunTest, TheLayoutOptionsAreRefusedWithWhatTheyDoNotServe) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--layout", "--check"}, "--check does not go with --layout"},
      {{"--layout", "-q"}, "-q does not go with --layout"},
      {{"--diff", "--layout"}, "--layout does not go with --diff"},
      {{"--layout", "--keep-layout"}, "--keep-layout does not go with --layout"},
      {{"--layout", "--lines"}, "--lines does not go with --layout"},
      {{"--width=80"}, "--width needs --keep-layout or a form with rows"},
      {{"--keep-layout", "--width=39"}, "--width takes 40 to 255"},
      {{"--keep-layout", "--Width=wide"}, "--Width takes 40 to 255"},
  };
  for (const Case& c : cases) ExpectRefused(MixedBoard().board, c.args, c.said);
}

}  // namespace
}  // namespace corvenda::testing
