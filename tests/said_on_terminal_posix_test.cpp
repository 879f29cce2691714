// End-to-end, in a real terminal (a tmux pane): what a run has to say while
// it draws its screen goes through the screen, on rows of its own below the
// line in progress, and every line fits the screen's width.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "terminal_pane.h"

namespace corvenda::testing {
namespace {

using Rows = std::vector<std::string>;

const std::string kBanner = "CorVenda v1.00\u00DF by the CorVenda developers";

// Clears the screen, or fills it so that the run starts on its last row,
// then runs the program; the status goes to a file.
const char kWrapper[] = R"(case $1 in
  top) printf '\033[H\033[2J' ;;
  bottom) seq 60 ;;
esac
shift
"$CV" "$@"
echo $? >"$D/status"
)";

// A listing with a name too long for ENiGMA's import.
const std::string kUnfit = "SIXTEENBYTENAME1.ZIP  A name longer than the import reads\r\n";
const std::string kFit = "GOOD.ZIP      A game of many words that runs on well past the edge of the "
                         "screen, for sure\r\n";

class SaidOnTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalPane::Available()) GTEST_SKIP() << "tmux (or bash) is not installed";
  }

  // Areas A1 to An, those of `unfit` with the unfit listing.
  void WriteAreas(int count, const std::vector<int>& unfit) {
    std::string control;
    for (int area = 1; area <= count; ++area) {
      control += "A" + std::to_string(area) + " area\r\n";
      const bool bad = std::find(unfit.begin(), unfit.end(), area) != unfit.end();
      board_.Write("A" + std::to_string(area) + "/FILES.BBS", bad ? kUnfit : kFit);
    }
    board_.Write("FLSEARCH.CTL", control);
  }

  // Runs the program in an 80 by 25 pane and waits for the prompt.
  int Run(const std::string& start, const std::string& arguments) {
    pane_.emplace(80, 25, "C.UTF-8", board_.root());
    pane_->WriteFile("r", kWrapper);
    pane_->Type(". \"$D/r\" " + start + " " + arguments);
    const bool back = WaitUntil([this] {
      if (!pane_->HasFile("status")) return false;
      const Rows rows = pane_->Rows();
      const std::size_t row = std::stoul(pane_->Format("#{cursor_y}"));
      return pane_->Format("#{cursor_x}") == "2" && row < rows.size() && rows[row] == "$";
    });
    EXPECT_TRUE(back) << "the shell never showed its prompt again";
    return back ? std::stoi(pane_->ReadFile("status")) : -1;
  }

  // The rows the run showed, from its banner to the prompt.
  Rows RunRows() {
    Rows rows = pane_->Transcript();
    const auto banner = std::find(rows.begin(), rows.end(), kBanner);
    EXPECT_NE(banner, rows.end());
    return Rows(banner, rows.end());
  }

  Board board_;
  std::optional<TerminalPane> pane_;
};

const std::string kSaid =
    "corvenda: A2\\FILES.BBS line 1: SIXTEENBYTENAME1.ZIP: a name of 20 bytes, longer";
const std::string kSaidRest = "  than enigma's import reads";
const std::string kLeft =
    "corvenda: A2\\FILES.BBS: 1 entry enigma's import cannot read whole; left as it is";

TEST_F(SaidOnTerminalTest, ARunSaysItsLinesBelowTheLineInProgress) {
  WriteAreas(3, {2});
  ASSERT_EQ(Run("top", "--for=enigma"), 1);
  EXPECT_EQ(RunRows(),
            (Rows{kBanner, "Writing files listings for enigma ooo Done", kSaid, kSaidRest, kLeft,
                  "$"}));
}

TEST_F(SaidOnTerminalTest, ACheckSaysItsLinesAmongTheReportsInOrder) {
  WriteAreas(3, {2});
  ASSERT_EQ(Run("bottom", "--check --for=enigma"), 2);
  EXPECT_EQ(RunRows(), (Rows{kBanner, "Checking files listings", "A1\\FILES.BBS: 2 lines would change",
                             kSaid, kSaidRest, kLeft, "A3\\FILES.BBS: 2 lines would change",
                             "3 listings checked, 2 would change (4 lines), 1 cannot be written for "
                             "enigma",
                             "$"}));
}

// With the screen drawn nowhere (its report to a file), what is said goes
// to standard error's terminal in the screen's rows, no word cut.
TEST_F(SaidOnTerminalTest, LinesSaidOnStandardErrorsTerminalAreFittedToIt) {
  WriteAreas(3, {2});
  ASSERT_EQ(Run("top", "--check --for=enigma >/dev/null"), 2);
  const Rows rows = pane_->Rows();
  const auto said = std::find(rows.begin(), rows.end(), kSaid);
  ASSERT_NE(said, rows.end());
  EXPECT_EQ(Rows(said, said + 3), (Rows{kSaid, kSaidRest, kLeft}));
}

// Lines said scroll the screen; the line in progress is shown again below
// them, where it goes on and ends.
TEST_F(SaidOnTerminalTest, LinesThatScrollTheLineInProgressAwayBringItBack) {
  std::vector<int> unfit;
  for (int area = 1; area <= 30; ++area) unfit.push_back(area);
  WriteAreas(30, unfit);
  ASSERT_EQ(Run("bottom", "--for=enigma"), 1);
  const Rows rows = RunRows();
  // Each line said, its rows joined again.
  Rows said;
  for (const std::string& row : rows) {
    if (row.starts_with("corvenda: ")) said.push_back(row);
    if (row.starts_with("  ") && !said.empty()) said.back() += " " + row.substr(2);
  }
  ASSERT_EQ(said.size(), 60u);
  for (int area = 1; area <= 30; ++area) {
    const std::string listing = "corvenda: A" + std::to_string(area) + "\\FILES.BBS";
    EXPECT_EQ(said[2 * area - 2], listing + " line 1: SIXTEENBYTENAME1.ZIP: a name of 20 bytes, longer "
                                            "than enigma's import reads");
    EXPECT_EQ(said[2 * area - 1], listing + ": 1 entry enigma's import cannot read whole; left as it is");
  }
  for (const std::string& row : rows) EXPECT_LE(row.size(), 80u) << row;
  // The line in progress, shown again each time it scrolled away, ends
  // whole with every mark on it; only lines said follow it.
  const std::string last_line = "Writing files listings for enigma " + std::string(30, 'o') + " Done";
  const auto done = std::find(rows.begin(), rows.end(), last_line);
  ASSERT_NE(done, rows.end());
  for (auto row = done + 1; row + 1 != rows.end(); ++row) {
    EXPECT_TRUE(row->starts_with("corvenda: ") || row->starts_with("  ")) << *row;
  }
  EXPECT_EQ(rows.back(), "$");
}

TEST_F(SaidOnTerminalTest, LayoutLinesAreBrokenAtASpaceAndGoOnAtColumnThree) {
  std::string listing;
  for (int k = 0; k < 6; ++k) {
    listing += "FILE" + std::to_string(k) + ".ZIP     [3]  A description\r\n";
    listing += "                               | that goes on\r\n";
  }
  board_.Write("A1/FILES.BBS", listing);
  board_.Write("FLSEARCH.CTL", "A1 area\r\n");
  ASSERT_EQ(Run("top", "--layout"), 0);
  EXPECT_EQ(RunRows(), (Rows{kBanner, "Reading the layouts of files listings",
                             "A1\\FILES.BBS: counter layout, 6 entries, description at column 20, "
                             "continuation",
                             "  \"|\" at column 32 text at column 34, 0 other lines",
                             "1 listing, 0 QuickBBS, 1 of another layout", "$"}));
}

}  // namespace
}  // namespace corvenda::testing
