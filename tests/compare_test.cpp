// End-to-end: a run stores only the listings it changes; --check and --diff
// tell what a run would change and write nothing; options the program does
// not know are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "board.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

const std::string kLong =
    "LONG.ZIP     a description that runs on well past the sixtieth column of the line\r\n";
const std::string kShort = "SHORT.ZIP    fits on the first row\r\n";
// A line whose second run moves a word again: its runs of spaces before
// column 61 are not the padding of the first.
const std::string kMovesTwice =
    "NAME.ZIP     x   ab         word     longerword  x         word word ab   "
    "word ab  longerword ab   x   \r\n";

// A board of three areas: one with nothing to re-wrap, one already
// re-wrapped with indent 5, one that needs it.
struct MixedBoard {
  MixedBoard() {
    board.Write("FLSEARCH.CTL", "KEPT k\r\nDONE d\r\nNEW n\r\n");
    board.Write("KEPT/FILES.BBS", kShort + kShort);
    board.Write("NEW/FILES.BBS", kShort + kLong + kLong);
    // A run over a copy gives the listing a run leaves.
    Board first;
    first.WriteOneArea("DONE", kLong + kShort, "DONE d\r\n");
    EXPECT_EQ(first.Run({"5"}).status, 0);
    board.Write("DONE/FILES.BBS", first.Read("DONE/FILES.BBS"));
    // An hour ago, so that a rewrite would show.
    for (const char* listing : {"KEPT/FILES.BBS", "DONE/FILES.BBS", "NEW/FILES.BBS"}) {
      fs::last_write_time(board.root() / listing,
                          fs::last_write_time(board.root() / listing) - std::chrono::hours(1));
    }
  }
  std::map<std::string, fs::file_time_type> Times() const {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry : fs::recursive_directory_iterator(board.root())) {
      if (entry.is_regular_file()) {
        times[fs::relative(entry.path(), board.root()).generic_string()] = entry.last_write_time();
      }
    }
    return times;
  }
  Board board;
};

TEST(CompareTest, ARunStoresOnlyTheListingsItChanges) {
  MixedBoard mixed;
  const auto before = mixed.board.Snapshot();
  const auto times = mixed.Times();
  RunResult run = mixed.board.Run({"5"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, CompletedRunOutput(3));
  const auto after = mixed.board.Snapshot();
  const auto new_times = mixed.Times();
  for (const char* kept : {"KEPT/FILES.BBS", "DONE/FILES.BBS"}) {
    EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
    EXPECT_EQ(new_times.at(kept), times.at(kept)) << kept << " was written again";
  }
  EXPECT_NE(after.at("NEW/FILES.BBS"), before.at("NEW/FILES.BBS"));
  EXPECT_EQ(after.size(), before.size()) << "no file left behind";
}

TEST(CompareTest, AListingThatCannotBeStoredIsReportedEvenWhenItStays) {
  Board board;
  board.WriteOneArea("A", kShort, "A a\r\n");
  fs::permissions(board.root() / "A/FILES.BBS", fs::perms::owner_write | fs::perms::group_write |
                                                    fs::perms::others_write,
                  fs::perm_options::remove);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"--check"}}) {
    RunResult run = board.Run(args);
    EXPECT_EQ(run.status, args.empty() ? 1 : 2);
    // A run's screen keeps its report; the report of --check takes nothing else.
    const std::string& report = args.empty() ? run.out : run.err;
    EXPECT_NE(report.find("Cannot write processed output back to this area"), std::string::npos);
  }
  fs::permissions(board.root() / "A/FILES.BBS", fs::perms::owner_write, fs::perm_options::add);
}

TEST(CompareTest, CheckAndDiffWriteNothingAndTellByTheirStatus) {
  MixedBoard mixed;
  const auto before = mixed.board.Snapshot();
  const auto times = mixed.Times();

  RunResult check = mixed.board.Run({"--check", "5"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "NEW\\FILES.BBS: 2 lines would change\n"
            "3 listings checked, 1 would change (2 lines)\n");
  RunResult diff = mixed.board.Run({"5", "--diff"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out.substr(0, 52), "--- NEW/FILES.BBS\n+++ NEW/FILES.BBS\n@@ -1,3 +1,3 @@\n");
  RunResult both = mixed.board.Run({"--diff", "--check", "5"});
  EXPECT_EQ(both.out, check.out.substr(0, 36) + diff.out + check.out.substr(36));
  EXPECT_EQ(mixed.board.Snapshot(), before);
  EXPECT_EQ(mixed.Times(), times);

  // Indent 0 would change the listing stored with 5 as well.
  EXPECT_EQ(mixed.board.Run({"--check"}).out,
            "DONE\\FILES.BBS: 1 line would change\n"
            "NEW\\FILES.BBS: 2 lines would change\n"
            "3 listings checked, 2 would change (3 lines)\n");

  ASSERT_EQ(mixed.board.Run({"5"}).status, 0);
  RunResult after = mixed.board.Run({"--check", "5"});
  EXPECT_EQ(after.status, 0);
  EXPECT_EQ(after.out, "3 listings checked, none would change\n");
  RunResult no_diff = mixed.board.Run({"--diff", "5"});
  EXPECT_EQ(no_diff.status, 0);
  EXPECT_EQ(no_diff.out, "");
}

// Colour on a file or a pipe only when asked for: the lines then carry
// colour sequences and the listing's control bytes in caret notation.
TEST(CompareTest, ColourIsForTheTerminalUnlessAskedFor) {
  Board board;
  board.WriteOneArea("A", "ESC.ZIP      \x1b[2J " + kLong.substr(13), "A a\r\n");
  const RunResult plain = board.Run({"--check", "--diff", "5"});
  EXPECT_EQ(plain.out.find("\x1b[3"), std::string::npos);
  EXPECT_NE(plain.out.find("\x1b[2J"), std::string::npos) << "the listing's own bytes";
  EXPECT_EQ(board.Run({"--check", "--diff", "--color=never", "5"}).out, plain.out);
  EXPECT_EQ(board.Run({"--check", "--diff", "--color=auto", "5"}).out, plain.out);
  const RunResult coloured = board.Run({"--check", "--diff", "--color=always", "5"});
  EXPECT_EQ(coloured.status, 1);
  EXPECT_EQ(coloured.out.substr(0, 44), "\x1b[1;33mA\\FILES.BBS: 1 line would change\x1b[0m\n");
  EXPECT_NE(coloured.out.find("\x1b[31m-ESC.ZIP      ^[[2J "), std::string::npos) << coloured.out;
  EXPECT_EQ(coloured.out.find("\x1b[2J"), std::string::npos) << "no control byte of the listing";
  // NO_COLOR gives way to --color.
  EXPECT_EQ(board.Run({"--check", "--diff", "--color=always", "5"}, {"NO_COLOR=1"}).out,
            coloured.out);
  EXPECT_EQ(board.Run({"--check", "--diff", "5"}, {"NO_COLOR=1"}).out, plain.out);
}

// --quiet: nothing on either stream when all goes well, the status alone;
// a problem still gives its report, on standard error, and its status.
TEST(CompareTest, QuietSaysNothingButAProblem) {
  MixedBoard mixed;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--check", "-q", "5"}, {"--diff", "--quiet", "5"}}) {
    const RunResult run = mixed.board.Run(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err, "") << args[0];
  }
  const RunResult stored = mixed.board.Run({"-q", "5"});
  EXPECT_EQ(stored.status, 0);
  EXPECT_EQ(stored.out, "");
  EXPECT_EQ(stored.err, "");
  EXPECT_EQ(mixed.board.Run({"--check", "-q", "5"}).status, 0) << "the quiet run stored";

  mixed.board.Write("FLSEARCH.CTL", "KEPT k\r\nMISSING m\r\n");
  const std::string report =
      "corvenda: Problem: MISSING\\FILES.BBS\ncorvenda: Check for correct path in FLSEARCH.CTL\n";
  const RunResult run = mixed.board.Run({"-q"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, report);
  const RunResult check = mixed.board.Run({"--check", "-q"});
  EXPECT_EQ(check.status, 2);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err, report);
}

TEST(CompareTest, CheckReportsProblemsAsARunDoes) {
  Board board;
  board.Write("FLSEARCH.CTL", "A a\r\nMISSING m\r\nB b\r\n");
  board.Write("A/FILES.BBS", kLong);
  board.Write("B/FILES.BBS", kLong);
  const auto before = board.Snapshot();
  RunResult run = board.Run({"--check"});
  EXPECT_EQ(run.status, 2);
  // The findings so far on standard output, the problem on standard error.
  EXPECT_EQ(run.out, "A\\FILES.BBS: 1 line would change\n");
  EXPECT_EQ(run.err,
            "corvenda: Problem: MISSING\\FILES.BBS\n"
            "corvenda: Check for correct path in FLSEARCH.CTL\n");
  EXPECT_EQ(board.Snapshot(), before);

  // An area path that makes the listing's name too long for a text is the
  // listing's problem, at its turn.
  const std::string long_area(Text::kMaxLength - 5, 'A');
  board.Write("FLSEARCH.CTL", "A a\r\n" + long_area + " x\r\n");
  const RunResult too_long = board.Run({"--check"});
  EXPECT_EQ(too_long.status, 2);
  EXPECT_EQ(too_long.out, "A\\FILES.BBS: 1 line would change\n");
  EXPECT_EQ(too_long.err, "corvenda: Problem: " + long_area +
                              "\\FILES.BBS\n"
                              "corvenda: Check for correct path in FLSEARCH.CTL\n");

  Board no_control;
  const RunResult diff = no_control.Run({"--diff"});
  EXPECT_EQ(diff.status, 2);
  EXPECT_EQ(diff.out, "");
  EXPECT_EQ(diff.err,
            "corvenda: Problem: FLSEARCH.CTL\n"
            "corvenda: Check for existance in current path and correct format\n");
  const RunResult number = no_control.Run({"--check", "1E39"});
  EXPECT_EQ(number.status, 2);
  EXPECT_EQ(number.out, "");
  EXPECT_EQ(number.err, "corvenda: Problem: Overflow\n");
}

// A listing that two control lines name is reported as a run leaves it, which
// works on it the second time from what it stored the first: once, at its
// last naming, and before a problem that comes between the two.
TEST(CompareTest, AListingNamedTwiceIsToldOnceAsTheRunLeavesIt) {
  const auto stored_by = [](const std::string& control) {
    Board board;
    board.Write("FLSEARCH.CTL", control);
    board.Write("TWICE/FILES.BBS", kMovesTwice);
    board.Write("A/FILES.BBS", kLong);
    board.Run({"5"});
    return board.Read("TWICE/FILES.BBS");
  };
  const std::string once = stored_by("TWICE t\r\n");
  const std::string twice = stored_by("TWICE t\r\nA a\r\ntwice t\r\n");
  ASSERT_NE(once, twice) << "the second pass must move a word";
  // The diff's new line: the stored one, without its LF.
  const auto added = [](const std::string& diff) {
    const std::size_t plus = diff.find("\n+NAME.ZIP");
    return plus == std::string::npos ? std::string()
                                     : diff.substr(plus + 2, diff.find('\n', plus + 1) - plus - 2);
  };

  Board board;
  board.Write("FLSEARCH.CTL", "TWICE t\r\nA a\r\ntwice t\r\n");
  board.Write("TWICE/FILES.BBS", kMovesTwice);
  board.Write("A/FILES.BBS", kLong);
  const auto before = board.Snapshot();
  const RunResult check = board.Run({"--check", "5"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "A\\FILES.BBS: 1 line would change\n"
            "twice\\FILES.BBS: 1 line would change\n"
            "2 listings checked, 2 would change (2 lines)\n");
  const RunResult diff = board.Run({"--diff", "5"});
  EXPECT_EQ(diff.out.find("--- TWICE/FILES.BBS\n"), diff.out.rfind("--- TWICE/FILES.BBS\n"));
  EXPECT_GT(diff.out.find("--- TWICE/FILES.BBS\n"), diff.out.find("--- A/FILES.BBS\n"));
  EXPECT_EQ(added(diff.out) + "\n", twice);
  EXPECT_EQ(board.Snapshot(), before);

  board.Write("FLSEARCH.CTL", "TWICE t\r\nMISSING m\r\nTWICE t\r\n");
  const RunResult stopped = board.Run({"--check", "--diff", "5"});
  EXPECT_EQ(stopped.status, 2);
  EXPECT_EQ(stopped.out.substr(0, 37), "TWICE\\FILES.BBS: 1 line would change\n");
  EXPECT_EQ(added(stopped.out) + "\n", once);
  EXPECT_EQ(stopped.err.substr(0, 37), "corvenda: Problem: MISSING\\FILES.BBS\n");
}

// patch(1) applied to each old listing gives what a run stores, byte for
// byte, whatever the listing holds: code page 437, a NUL, a line ended by a
// CR alone, an LF inside a line, a Ctrl-Z tail, a last line without its end.
// A listing of random lines of words, with now and then a byte that the
// line format treats apart: CR, LF, NUL, Ctrl-Z.
std::string RandomListing(std::mt19937& random) {
  const std::string pieces[] = {"word", "ab", " ",    "  ",   "\r\n",
                                "\r",   "\n", "\n\r", "\x82", std::string(1, '\0')};
  std::string listing;
  const int lines = static_cast<int>(random() % 12) + 1;
  for (int line = 0; line < lines; ++line) {
    listing += "NAME.ZIP     ";
    const int words = static_cast<int>(random() % 40);
    for (int w = 0; w < words; ++w) {
      listing += random() % 10 != 0 ? pieces[random() % 2] + " " : pieces[random() % std::size(pieces)];
    }
    if (random() % 10 != 0) listing += "\r\n";
  }
  if (random() % 8 == 0) listing += "\x1A" "tail";
  return listing;
}

// The whole diff, as it stands, applied in the board's directory by patch
// -p0 and by git apply -p0, names every listing by its path there, in the
// case of the directories on disk, and gives each what a run stores.
TEST(CompareTest, TheWholeDiffPatchesTheBoardIntoWhatARunStores) {
  CORVENDA_SKIP_WITHOUT_PATCH();
  std::map<std::string, std::string> listings = {
      {"Cp437/FILES.BBS",
       "CAF\x82.ZIP     caf\x82 \xE1 \xB0\xB1\xB2 a description that runs on well past "
       "the sixtieth column\r\n" +
           kShort},
      {"Nul/Deeper/FILES.BBS", kShort + "A.ZIP\0 x\r\n" + kLong + kShort + kShort + kShort +
                                   kShort + kShort + kShort + kShort + kLong},
      {"ENDS/FILES.BBS", "lone CR\rLF\ninside\r\n" + kLong + "no line end at the end"},
      {"CTRLZ/FILES.BBS", kLong + kShort +
                              "\x1A"
                              "after the end\r\nof the content"},
      {"ESC/FILES.BBS",
       "ESC.ZIP      \x1b[2J\x1b[31m an escape in a description that runs past "
       "column sixty\r\n"},
      {"Twice/FILES.BBS", kShort + kMovesTwice},
  };
  std::mt19937 random(2026);
  for (int i = 0; i < 40; ++i) listings["R" + std::to_string(i) + "/FILES.BBS"] = RandomListing(random);
  // The control lines name the directories in capitals, as DOS users do.
  std::string control;
  for (const auto& [name, bytes] : listings) {
    std::string area = name.substr(0, name.rfind('/'));
    std::replace(area.begin(), area.end(), '/', '\\');
    std::transform(area.begin(), area.end(), area.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    control += area + " x\r\n";
  }
  // Named again, as another hand wrote it: the run works on it twice.
  control += "twice\\ x\r\n";
  const auto make_board = [&](Board& board) {
    for (const auto& [name, bytes] : listings) board.Write(name, bytes);
    board.Write("FLSEARCH.CTL", control);
  };
  Board stored;
  make_board(stored);
  const RunResult diff = stored.Run({"--diff", "5"});
  ASSERT_EQ(diff.status, 1);
  EXPECT_NE(diff.out.find("--- Nul/Deeper/FILES.BBS\n+++ Nul/Deeper/FILES.BBS\n"),
            std::string::npos);
  EXPECT_EQ(diff.out.find("--- Twice/FILES.BBS\n"), diff.out.rfind("--- Twice/FILES.BBS\n"));
  ASSERT_EQ(stored.Run({"5"}).status, 0);

  struct Tool {
    const char* command;
    const char* check;
  };
  for (const Tool tool : {Tool{"patch -p0 --quiet --binary", "patch --version"},
                          Tool{"git apply -p0 --whitespace=nowarn", "git --version"}}) {
    if (std::system((std::string(tool.check) + " >/dev/null 2>&1").c_str()) != 0) continue;
    Board patched;
    make_board(patched);
    EXPECT_EQ(patched.ApplyDiff(diff.out, tool.command), 0) << tool.command;
    for (const auto& [name, bytes] : listings) {
      EXPECT_EQ(patched.Read(name), stored.Read(name)) << tool.command << ": " << name;
    }
  }
}

TEST(CompareTest, OptionsStandBeforeOrAfterTheNumber) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--check", "5"}, {"5", "--check"}, {"--CHECK", "5"}, {"5", "--check", "--check"}}) {
    MixedBoard mixed;
    RunResult run = mixed.board.Run(args);
    EXPECT_EQ(run.status, 1) << args[0] << " " << args[1];
    EXPECT_EQ(run.out.substr(0, 36), "NEW\\FILES.BBS: 2 lines would change\n")
        << args[0] << " " << args[1];
  }
}

TEST(CompareTest, UnknownOptionsAreRefusedAndTouchNothing) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--dry-run"}, {"-n"}, {"/5"}, {"5", "--Dry-Run"}, {"--check", "-x", "5"}, {"--"}, {"-"}, {"-", "5"}}) {
    MixedBoard mixed;
    const auto before = mixed.board.Snapshot();
    RunResult run = mixed.board.Run(args);
    const std::string& word = args.size() == 3 ? args[1] : args.back() == "5" ? args[0] : args.back();
    // "- 5" was -5 to the number rule: no number starts with "-" and a space.
    EXPECT_EQ(run.status, 2) << word;
    EXPECT_EQ(run.out, "") << word;
    EXPECT_EQ(run.err, "corvenda: Unknown option: " +
                           (args.size() == 2 && args[0] == "5" ? args[1] : word) + "\n")
        << word;
    EXPECT_EQ(mixed.board.Snapshot(), before) << word;
  }
}

// An option the program knows, with a value it does not take, is refused
// in words that say so, and touches nothing either.
TEST(CompareTest, AKnownOptionWithAValueItDoesNotTakeIsRefusedSaying) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--diff", "--color=Always"}, "--color takes auto, always or never"},
      {{"--check", "--color"}, "--color takes auto, always or never"},
      {{"--check=yes", "5"}, "--check takes no value"},
      {{"--color=x", "--dry-run"}, "--color takes auto, always or never"},
  };
  for (const Case& c : cases) ExpectRefused(MixedBoard().board, c.args, c.said);
}

TEST(CompareTest, WordsThatAreNoOptionsKeepTheNumberRules) {
  // "-3" is a number, and "?" after an option is still the usage screen.
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {{{"-3"}, 0}, {{"1", "2"}, 0}, {{"--check", "?"}, 0}, {{"--help"}, 0}};
  for (const Case& c : cases) {
    Board board;
    board.WriteOneArea("A", kShort, "A a\r\n");
    RunResult run = board.Run(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.out.find("Unknown option"), std::string::npos) << c.args[0];
  }
  Board board;
  RunResult help = board.Run({"--help"});
  EXPECT_EQ(help.out.substr(0, UsageScreen().size()), UsageScreen());
  EXPECT_NE(help.out.find("--check"), std::string::npos);
  EXPECT_EQ(board.Run({"?"}).out, UsageScreen());
}

// --all-rows before or after the number, alone or with --check: a run
// gives what the rule gives, a second run and --check then find nothing,
// and a run without it takes the listing back to what it gives alone.
TEST(CompareTest, AllRowsGoesWithTheNumberAndTheOtherOptions) {
  const std::string description =
      "ACVT_DOS.ZIP ----- Archive Converter ----- The ACVT program (Archive Converter) is a "
      "converter of archives. The program supports practically any archives types, if, "
      "certainly, you have appropriate, archivers.\r\n";
  Board plain;
  plain.WriteOneArea("A", description, "A a\r\n");
  ASSERT_EQ(plain.Run({"5"}).status, 0);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--all-rows", "5"}, {"5", "--ALL-ROWS"}}) {
    Board board;
    board.WriteOneArea("A", description, "A a\r\n");
    ASSERT_EQ(board.Run({"--check", args[0], args[1]}).status, 1);
    ASSERT_EQ(board.Run(args).status, 0);
    const std::string all_rows = board.Read("A/FILES.BBS");
    EXPECT_EQ(all_rows,
              "ACVT_DOS.ZIP ----- Archive Converter ----- The ACVT program" + std::string(39, ' ') +
                  "(Archive Converter) is a converter of" + std::string(43, ' ') +
                  "archives. The program supports" + std::string(50, ' ') +
                  "practically any archives types, if," + std::string(45, ' ') +
                  "certainly, you have appropriate," + std::string(48, ' ') + "archivers.\r\n");
    RunResult again = board.Run({"--check", args[1], args[0]});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "1 listing checked, none would change\n");
    ASSERT_EQ(board.Run({"5"}).status, 0);
    EXPECT_EQ(board.Read("A/FILES.BBS"), plain.Read("A/FILES.BBS"));
  }
}

}  // namespace
}  // namespace corvenda::testing
