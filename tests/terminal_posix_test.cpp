// End-to-end: the corvenda executable in a real terminal (a tmux pane), run
// from an interactive shell the way an operator runs it, and what the
// terminal shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "rewrap/rewrap.h"
#include "terminal_pane.h"

namespace corvenda::testing {
namespace {

using Rows = std::vector<std::string>;

const std::string kUtf8 = "C.UTF-8";
const std::string kBanner = "CorVenda v1.00\u00DF by the CorVenda developers";
const std::string kHeading = "Trimming files listings ";
const std::string kLong =
    "LONG.ZIP     a description that runs on well past the sixtieth column of the line";

// Run through the shell: "top" clears the screen first, "bottom" fills it so
// that the cursor is on its last row. Standard output goes to the file $OUT
// when it is set. The exit status and the terminal's mode before and after
// go to files.
const char kWrapper[] = R"(case $1 in
  top) printf '\033[H\033[2J' ;;
  bottom) seq 60 ;;
esac
shift
stty -g >"$D/mode.before"
if [ -n "$OUT" ]; then "$CV" "$@" >"$OUT"; else "$CV" "$@"; fi
echo $? >"$D/status"
stty -g >"$D/mode.after"
)";

const Rows kUsageRows = UsageRows();

Rows Join(Rows first, const Rows& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

template <typename Row>
std::vector<Row> LastRows(const std::vector<Row>& rows, std::size_t count) {
  return std::vector<Row>(rows.end() - static_cast<std::ptrdiff_t>(std::min(count, rows.size())),
                          rows.end());
}

std::string Times(std::size_t count, char c) {
  return std::string(count, c);
}

// Colours of a row from runs of (SGR number, count).
std::vector<int> Colours(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> colours;
  for (const auto& [colour, count] : runs) colours.insert(colours.end(), count, colour);
  return colours;
}

constexpr int kDefault = 39;
constexpr int kRed = 31;
constexpr int kGreen = 32;
constexpr int kBlue = 34;

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalPane::Available()) GTEST_SKIP() << "tmux (or bash) is not installed";
  }

  TerminalPane& Open(int columns, int rows, const std::string& locale = kUtf8) {
    pane_.emplace(columns, rows, locale, board_.root());
    pane_->WriteFile("r", kWrapper);
    return *pane_;
  }

  void WriteAreas(int count) {
    std::string control;
    for (int area = 1; area <= count; ++area) {
      control += "A" + std::to_string(area) + " area\r\n";
      board_.Write("A" + std::to_string(area) + "/FILES.BBS", kLong + "\r\n");
    }
    board_.Write("FLSEARCH.CTL", control);
  }

  // Types the wrapper's command line without waiting.
  void Start(const std::string& start, const std::string& arguments) {
    pane_->Type(". \"$D/r\" " + start + " " + arguments);
  }

  // Waits for the shell's prompt after the run and gives the exit status.
  int Finish() {
    const bool prompt_back = WaitUntil([this] {
      if (!pane_->HasFile("status")) return false;
      const Rows rows = pane_->Rows();
      const std::size_t row = std::stoul(pane_->Format("#{cursor_y}"));
      return pane_->Format("#{cursor_x}") == "2" && row < rows.size() && rows[row] == "$";
    });
    EXPECT_TRUE(prompt_back) << "the shell never showed its prompt again";
    return prompt_back ? std::stoi(pane_->ReadFile("status")) : -1;
  }

  int Run(const std::string& start, const std::string& arguments) {
    Start(start, arguments);
    return Finish();
  }

  // The terminal mode, the colours and the cursor are the shell's again.
  void ExpectTerminalGivenBack() {
    EXPECT_EQ(pane_->ReadFile("mode.after"), pane_->ReadFile("mode.before"));
    EXPECT_EQ(pane_->Format("#{cursor_flag}"), "1") << "cursor visible";
    pane_->Type("echo plain");
    ASSERT_TRUE(WaitUntil([this] {
      return LastRows(pane_->Rows(), 3) == Rows{"$ echo plain", "plain", "$"};
    }));
    EXPECT_EQ(LastRows(Foregrounds(pane_->Rows(true)), 3),
              (std::vector<std::vector<int>>{Colours({{kDefault, 12}}), Colours({{kDefault, 5}}),
                                             Colours({{kDefault, 1}})}))
        << "the shell's text in the terminal's own colours";
  }

  Board board_;
  std::optional<TerminalPane> pane_;
};

struct Terminal {
  int columns;
  int rows;
  const char* start;
};

void PrintTo(const Terminal& t, std::ostream* out) {
  *out << t.columns << "x" << t.rows << ", cursor at the " << t.start;
}

class ThreeAreaRunTest : public TerminalTest, public ::testing::WithParamInterface<Terminal> {};

TEST_P(ThreeAreaRunTest, ShowsTheRunWhereTheShellLeftTheCursor) {
  const Terminal& t = GetParam();
  WriteAreas(3);
  TerminalPane& pane = Open(t.columns, t.rows);
  ASSERT_EQ(Run(t.start, "5"), 0);

  const Rows run = {"", kBanner, kHeading + "ooo Done", "$"};
  Rows above;
  if (std::string(t.start) == "bottom") {
    // The rows above the cursor moved up by one before the run began.
    for (int n = 60 - (t.rows - 5); n <= 60; ++n) above.push_back(std::to_string(n));
  }
  EXPECT_EQ(pane.Rows(), Join(above, run));
  const std::string prompt_row = std::to_string(above.size() + 3);
  EXPECT_EQ(pane.Format("#{cursor_x},#{cursor_y}"), "2," + prompt_row);

  const auto colours = LastRows(Foregrounds(pane.Rows(true)), 4);
  EXPECT_EQ(colours[1], Colours({{kGreen, 42}}));
  EXPECT_EQ(colours[2], Colours({{kGreen, 24}, {kBlue, 3}, {kRed, 5}}));
  ExpectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Terminals, ThreeAreaRunTest,
                         ::testing::Values(Terminal{80, 25, "top"}, Terminal{80, 25, "bottom"},
                                           Terminal{80, 24, "top"}, Terminal{80, 24, "bottom"},
                                           Terminal{132, 43, "top"}, Terminal{132, 43, "bottom"}));

class ManyAreasTest : public TerminalTest, public ::testing::WithParamInterface<int> {};

// The dots run on into the next row, and the markers start at its first
// column; on a wider terminal the screen still wraps at column 80.
TEST_P(ManyAreasTest, MarkersStartOnTheRowTheDotsEndOn) {
  WriteAreas(60);
  TerminalPane& pane = Open(GetParam(), 25);
  ASSERT_EQ(Run("top", ""), 0);
  EXPECT_EQ(pane.Rows(),
            (Rows{"", kBanner, kHeading + Times(56, '.'), Times(60, 'o') + " Done", "$"}));
  EXPECT_EQ(Foregrounds(pane.Rows(true))[3], Colours({{kBlue, 60}, {kRed, 5}}));
}

INSTANTIATE_TEST_SUITE_P(Widths, ManyAreasTest, ::testing::Values(80, 132));

TEST_F(TerminalTest, ProblemReportShowsTheControlFilesTextAsText) {
  // The area path holds a title change and a clipboard write, then bytes
  // that a PC shows as pictures.
  board_.Write("FLSEARCH.CTL",
               "A1 x\r\n\x1b]0;pwned\x07\x1b]52;c;cHduZWQ=\x07\x01\x0e\x9b\xc9\xcd\xbb y\r\n");
  board_.Write("A1/FILES.BBS", kLong + "\r\n");
  TerminalPane& pane = Open(80, 25);
  const std::string title = pane.Format("#{pane_title}");
  ASSERT_EQ(Run("top", ""), 1);

  const Rows report = {
      "",
      kBanner,
      kHeading + "o.",
      "",
      "Problem: ]0;PWNED]52;C;CHDUZWQ=\u263A\u266B\u00A2\u2554\u2550\u2557\\FILES.BBS",
      "Check for correct path in FLSEARCH.CTL"};
  EXPECT_EQ(pane.Rows(), Join(Join(report, kUsageRows), {"$"}));
  EXPECT_EQ(Foregrounds(pane.Rows(true))[4], Colours({{kRed, 47}}));
  EXPECT_EQ(pane.Format("#{pane_title}"), title);
  EXPECT_EQ(pane.PasteBuffers(), "");
  ExpectTerminalGivenBack();
}

// A check into a file keeps the file for its findings; the problem that
// ends it is drawn on the terminal through standard error, as the screen
// draws it, usage screen and colours included.
TEST_F(TerminalTest, AProblemOfACheckIntoAFileIsDrawnThroughStandardError) {
  board_.Write("FLSEARCH.CTL", "A1 x\r\nMISSING\xC9 y\r\n");
  board_.Write("A1/FILES.BBS", kLong + "\r\n");
  TerminalPane& pane = Open(80, 25);
  pane.Type("OUT=\"$D/found\"");
  ASSERT_EQ(Run("top", "--check 5"), 2);
  EXPECT_EQ(pane.ReadFile("found"), "A1\\FILES.BBS: 1 line would change\n");
  const Rows report = {"", "", "Problem: MISSING\u2554\\FILES.BBS",
                       "Check for correct path in FLSEARCH.CTL"};
  EXPECT_EQ(pane.Rows(), Join(Join(report, kUsageRows), {"$"}));
  EXPECT_EQ(Foregrounds(pane.Rows(true))[2], Colours({{kRed, 27}}));
  ExpectTerminalGivenBack();
}

// A refused option is drawn in red over the usage screen, in words that
// say what is wrong with it.
TEST_F(TerminalTest, ARefusedOptionIsSaidOverTheUsageScreen) {
  const struct {
    const char* arguments;
    std::string said;
  } cases[] = {{"--width=39", "--width takes 40 to 255"},
               {"--dry-run", "Unknown option: --dry-run"}};
  for (const auto& c : cases) {
    TerminalPane& pane = Open(80, 25);
    ASSERT_EQ(Run("top", c.arguments), 2) << c.said;
    EXPECT_EQ(pane.Rows(), Join(Join({c.said}, kUsageRows), {"$"}));
    EXPECT_EQ(Foregrounds(pane.Rows(true))[0], Colours({{kRed, static_cast<int>(c.said.size())}}));
    ExpectTerminalGivenBack();
  }
}

TEST_F(TerminalTest, UsageScreen) {
  TerminalPane& pane = Open(80, 24);
  ASSERT_EQ(Run("bottom", "'?'"), 0);
  EXPECT_EQ(LastRows(pane.Rows(), kUsageRows.size() + 1), Join(kUsageRows, {"$"}));
  const auto colours = LastRows(Foregrounds(pane.Rows(true)), kUsageRows.size() + 1);
  EXPECT_EQ(colours[1], Colours({{kDefault, 9}, {kRed, 6}, {kDefault, 33}}));
  ExpectTerminalGivenBack();
}

// On a tall terminal the screen slides down as the output grows and then
// scrolls it into the scrollback: nothing jumps, nothing is lost. Ctrl-C and
// Ctrl-Z pressed meanwhile change nothing.
TEST_F(TerminalTest, BreakKeysNeitherStopNorPauseALongRun) {
  constexpr int kAreas = 3000;
  WriteAreas(kAreas);
  TerminalPane& pane = Open(132, 43);
  Start("top", "");
  ASSERT_TRUE(WaitUntil([&] {
    const Rows rows = pane.Rows();
    return !rows.empty() && rows.back().find("ooo") != std::string::npos;
  }));
  pane.Press("C-c");
  pane.Press("C-z");
  ASSERT_FALSE(pane.HasFile("status")) << "the keys came after the run; it needs a larger board";
  ASSERT_EQ(Finish(), 0);

  const std::string rewrapped(RewrapEntry(Text(kLong), 0).Bytes());
  for (int area = 1; area <= kAreas; ++area) {
    ASSERT_EQ(board_.Read("A" + std::to_string(area) + "/FILES.BBS"), rewrapped + "\r\n") << area;
  }
  // 56 dots on the heading's row, 2944 on 37 rows after it; the markers
  // start at the first column of the last of those.
  Rows run = {"", kBanner, kHeading + Times(56, '.')};
  for (int row = 0; row < 36; ++row) run.push_back(Times(80, '.'));
  for (int row = 0; row < 37; ++row) run.push_back(Times(80, 'o'));
  run.push_back(Times(40, 'o') + " Done");
  run.push_back("$");
  EXPECT_EQ(LastRows(pane.Transcript(), run.size()), run);
  EXPECT_EQ(pane.Format("#{cursor_y}"), "42");
}

// tmux itself always takes UTF-8 and drops the lone high bytes, so this
// looks at what the terminal received rather than at what it shows.
TEST_F(TerminalTest, CLocaleGetsTheBytesThemselves) {
  board_.Write("FLSEARCH.CTL", "\x01x\x9b\xc9 y\r\n");
  TerminalPane& pane = Open(80, 25, "C");
  pane.CopyOutputTo(pane.dir() / "received");
  ASSERT_EQ(Run("top", ""), 1);
  const std::string expected[] = {"CorVenda v1.00\xE1", "Problem: ?X?\xC9", "\x1b[1 q",
                                  "\x1b[0m\x1b[r\x1b[0 q\x1b[?25h"};
  ASSERT_TRUE(
      WaitUntil([&] { return pane.ReadFile("received").find(expected[3]) != std::string::npos; }));
  const std::string received = pane.ReadFile("received");
  for (const std::string& bytes : expected) {
    EXPECT_NE(received.find(bytes), std::string::npos) << bytes;
  }
  EXPECT_EQ(received.find("\xC3\x9F"), std::string::npos) << "no UTF-8";
  ExpectTerminalGivenBack();
}

// The diff drawn on the terminal: removed lines red, added lines green,
// code page 437 as its characters, a listing's escape bytes in caret
// notation, a long line whole over two rows; and nothing stored.
TEST_F(TerminalTest, TheDiffIsDrawnInColourWithTheListingsBytesAsText) {
  const std::string listing = "ESC.ZIP      \x1b[2J\x82\xB0 a description that runs on well past "
                              "the sixtieth column\r\n";
  board_.WriteOneArea("A", listing, "A a\r\n");
  TerminalPane& pane = Open(100, 25);
  ASSERT_EQ(Run("top", "--check --diff"), 1);
  EXPECT_EQ(board_.Read("A/FILES.BBS"), listing);

  const std::string head = "ESC.ZIP      ^[[2J\u00E9\u2591 a description that runs on well ";
  const Rows rows = pane.Rows();
  ASSERT_GE(rows.size(), 12u);
  EXPECT_EQ(Rows(rows.begin(), rows.begin() + 11),
            (Rows{"", kBanner, "Checking files listings",
                  "A\\FILES.BBS: 1 line would change", "--- A\\FILES.BBS", "+++ A\\FILES.BBS",
                  "@@ -1 +1 @@", "-" + head + "past the sixtieth column",
                  "+" + head + "past",
                  // The tail at column 94 of the line, two further on for the
                  // "+" and the caret.
                  std::string(15, ' ') + "the sixtieth column",
                  "1 listing checked, 1 would change (1 line)"}));
  const auto colours = Foregrounds(pane.Rows(true));
  EXPECT_EQ(colours[7].front(), kRed);
  EXPECT_EQ(colours[8].front(), kGreen);
  EXPECT_EQ(colours[9].back(), kGreen) << "the long line's second row";
  ExpectTerminalGivenBack();
}

// NO_COLOR takes the colour off what the report adds, the diff and its
// lines, and leaves the screen of the run itself, its banner, as it is.
TEST_F(TerminalTest, NoColorLeavesTheDiffPlainAndTheBannerAsItIs) {
  board_.WriteOneArea("A", kLong + "\r\n", "A a\r\n");
  TerminalPane& pane = Open(100, 25);
  pane.Type("export NO_COLOR=1");
  ASSERT_EQ(Run("top", "--check --diff"), 1);
  const Rows rows = pane.Rows();
  ASSERT_GE(rows.size(), 9u);
  EXPECT_EQ(rows[1], kBanner);
  EXPECT_EQ(rows[7].substr(0, 1), "-");
  const auto colours = Foregrounds(pane.Rows(true));
  EXPECT_TRUE(std::all_of(colours[1].begin(), colours[1].end(), [](int c) { return c == kGreen; }))
      << "the banner keeps its own colour";
  for (const std::size_t row : {3u, 4u, 5u, 6u, 7u, 8u}) {
    EXPECT_TRUE(
        std::all_of(colours[row].begin(), colours[row].end(), [](int c) { return c == kDefault; }))
        << "row " << row << ": " << rows[row];
  }
  ExpectTerminalGivenBack();
}

// A long entry, and its rows as they should stand on the screen under the
// description column once the listing is printed with cat.
const std::string kAcvtEntry =
    "ACVT_DOS.ZIP ----- Archive Converter ----- The ACVT program (Archive Converter) "
    "is a converter of archives. The program supports practically any archives types, "
    "if, certainly, you have appropriate, archivers.\r\n";
const Rows kAcvtRows = {"ACVT_DOS.ZIP ----- Archive Converter ----- The ACVT program",
                        "                  (Archive Converter) is a converter of",
                        "                  archives. The program supports",
                        "                  practically any archives types, if,",
                        "                  certainly, you have appropriate,",
                        "                  archivers.",
                        "$"};

// Clears the screen and prints the area's listing with cat; true once the
// screen shows `expected`.
bool CatShows(TerminalPane& pane, const Rows& expected) {
  pane.Type("printf '\\033[H\\033[2J'; cat A/FILES.BBS");
  const bool shown = WaitUntil([&] { return pane.Rows() == expected; });
  if (!shown) ADD_FAILURE() << ::testing::PrintToString(pane.Rows());
  return shown;
}

// What a caller's 80-column screen shows of a listing stored with
// --all-rows: every row of the description starts at the same column.
TEST_F(TerminalTest, AllRowsPutsEveryRowUnderTheDescription) {
  board_.WriteOneArea("A", kAcvtEntry, "A a\r\n");
  TerminalPane& pane = Open(80, 25);
  ASSERT_EQ(Run("top", "--all-rows 5"), 0);
  CatShows(pane, kAcvtRows);
}

// Stored as continuation lines, the rows stay under the description column
// on a screen of any width, where padding would leave a gap on a wide one.
TEST_F(TerminalTest, LinesKeepEveryRowUnderTheDescriptionOnAWideScreen) {
  board_.WriteOneArea("A", kAcvtEntry, "A a\r\n");
  TerminalPane& pane = Open(132, 25);
  ASSERT_EQ(Run("top", "--lines 5"), 0);
  CatShows(pane, kAcvtRows);

  ASSERT_EQ(Run("top", "--join '--lines=|' 20"), 0);
  CatShows(pane, {"ACVT_DOS.ZIP ----- Archive Converter ----- The ACVT program",
                  "                               | (Archive Converter) is a",
                  "                               | converter of archives. The",
                  "                               | program supports",
                  "                               | practically any archives",
                  "                               | types, if, certainly, you",
                  "                               | have appropriate,",
                  "                               | archivers.", "$"});
}

}  // namespace
}  // namespace corvenda::testing
