// End-to-end: the example lines of the documents, run as they stand, and
// what the documents name: the options, and the tests of the promises.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "board.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

// The README's example lines that run corvenda, in the order they stand,
// without their comments.
std::vector<std::string> ReadmeExampleLines() {
  std::ifstream readme(std::string(CORVENDA_SOURCE_DIR) + "/README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) {
    if (!line.starts_with("corvenda ") && !line.starts_with("patch ")) continue;
    if (line.starts_with("corvenda --check -q 5; case")) continue;  // the nightly line, below
    const std::size_t comment = line.find(" #");
    lines.push_back(
        line.substr(0, comment).substr(0, line.substr(0, comment).find_last_not_of(' ') + 1));
  }
  return lines;
}

// Runs a shell line in the board's directory with the built program first
// on the path; gives its exit status.
int RunLine(const Board& board, const std::string& line) {
  const fs::path exe_dir = fs::path(CORVENDA_EXE).parent_path();
  const std::string command = "cd '" + board.root().string() + "' && PATH='" + exe_dir.string() +
                              "':\"$PATH\" bash -c '" + line + "' >out 2>err";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CopySampleBoard(const Board& board) {
  fs::copy(fs::path(CORVENDA_SOURCE_DIR) / "sample/board", board.root(),
           fs::copy_options::recursive);
}

// Each example line of the README runs on the sample board as the README
// says, and its --diff, applied by its patch line, gives what a run stores.
TEST(DocumentsTest, TheReadmesExampleLinesDoWhatTheySay) {
  const std::vector<std::string> lines = ReadmeExampleLines();
  ASSERT_GE(lines.size(), 6u);
  for (const std::string& line : lines) {
    if (line.starts_with("patch ")) continue;
    Board board;
    CopySampleBoard(board);
    EXPECT_LE(RunLine(board, line), 1) << line << ": " << board.Read("err");
    EXPECT_EQ(board.Read("err"), "") << line;
  }
  Board stored, patched;
  CopySampleBoard(stored);
  CopySampleBoard(patched);
  ASSERT_EQ(RunLine(stored, "corvenda 5"), 0);
  CORVENDA_SKIP_WITHOUT_PATCH();
  for (const std::string& line : lines) {
    if (line.starts_with("corvenda --diff") || line.starts_with("patch ")) {
      EXPECT_LE(RunLine(patched, line), 1) << line << ": " << patched.Read("err");
    }
  }
  auto want = stored.Snapshot();
  auto got = patched.Snapshot();
  for (const char* scratch : {"out", "err", "trim.diff"}) {
    want.erase(scratch);
    got.erase(scratch);
  }
  EXPECT_EQ(got, want);
}

// The nightly line of the README, as it stands there, over a copy of the
// sample board: it stores once, prints nothing, and then finds nothing to
// do; on a board with a problem it passes the problem on with status 2.
TEST(DocumentsTest, TheReadmesNightlyLineStoresOnlyAfterACleanCheck) {
  std::ifstream readme(std::string(CORVENDA_SOURCE_DIR) + "/README.md");
  std::string line, nightly;
  while (std::getline(readme, line)) {
    if (line.starts_with("corvenda --check -q 5; case")) nightly = line;
  }
  ASSERT_FALSE(nightly.empty()) << "the README's nightly line";
  const auto run = [&](const Board& board) { return RunLine(board, nightly); };

  Board board;
  fs::copy(fs::path(CORVENDA_SOURCE_DIR) / "sample/board", board.root(),
           fs::copy_options::recursive);
  const auto before = board.Snapshot();
  EXPECT_EQ(run(board), 0);
  EXPECT_EQ(board.Read("out"), "");
  EXPECT_EQ(board.Read("err"), "");
  auto after = board.Snapshot();
  after.erase("out");
  after.erase("err");
  EXPECT_NE(after, before) << "the board was trimmed";
  EXPECT_EQ(run(board), 0);
  EXPECT_EQ(board.Run({"--check", "5"}).status, 0) << "and is as a run leaves it";

  board.Write("FLSEARCH.CTL", "MISSING m\r\n");
  EXPECT_EQ(run(board), 2);
  EXPECT_EQ(board.Read("out"), "");
  EXPECT_NE(board.Read("err").find("corvenda: Problem: MISSING\\FILES.BBS"), std::string::npos);
}

// The example blocks of the man page's EXAMPLES, as a reader types them:
// the lines between .nf and .fi, roff's escapes taken back.
std::vector<std::string> ManPageExampleBlocks() {
  std::ifstream page(std::string(CORVENDA_SOURCE_DIR) + "/docs/corvenda.1");
  std::vector<std::string> blocks;
  bool in_examples = false, in_block = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) in_examples = line == ".SH EXAMPLES";
    if (!in_examples) continue;
    if (line == ".nf") {
      in_block = true;
      blocks.emplace_back();
    } else if (line == ".fi") {
      in_block = false;
    } else if (in_block) {
      std::string typed;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '-' || line[i + 1] == 'e')) {
          typed += line[++i] == '-' ? '-' : '\\';
        } else {
          typed += line[i];
        }
      }
      blocks.back() += typed + "\n";
    }
  }
  return blocks;
}

// `text` with every `from` put as `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Where the man page's drive C: example finds an area of the sample board.
std::string LowerDrivePath(std::string area) {
  for (char& c : area) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "c/bbs/files/" + area + "/FILES.BBS";
}

// The man page's examples, in the order they stand, on copies of the
// sample board put where they name it: the plain run, the control file
// with drive C: and the run that maps it, the nightly event, and the diff
// that patch applies.
TEST(DocumentsTest, TheManPagesExamplesDoWhatTheySay) {
  const std::vector<std::string> blocks = ManPageExampleBlocks();
  ASSERT_EQ(blocks.size(), 6u);
  const auto script = [](const Board& board, const std::string& block) {
    return Replaced(Replaced(block, "/srv/dos/c", (board.root() / "c").string()), "/srv/bbs",
                    board.root().string());
  };
  Board stored;
  CopySampleBoard(stored);
  ASSERT_EQ(stored.Run({"5"}).status, 0);
  auto want = stored.Snapshot();

  Board sample;
  CopySampleBoard(sample);
  // The plain run.
  Board plain;
  CopySampleBoard(plain);
  EXPECT_EQ(RunLine(plain, script(plain, blocks[0])), 0) << plain.Read("err");
  auto got = plain.Snapshot();
  for (const char* scratch : {"out", "err"}) got.erase(scratch);
  EXPECT_EQ(got, want);

  // Drive C: mapped to a directory whose names are in lower case.
  Board drive;
  drive.Write("FLSEARCH.CTL", Replaced(blocks[1], "\n", "\r\n"));
  for (const std::string area : {"UTILS", "GAMES"}) {
    drive.Write(LowerDrivePath(area), sample.Read("AREAS/" + area + "/FILES.BBS"));
  }
  EXPECT_EQ(RunLine(drive, script(drive, blocks[2])), 0) << drive.Read("err");
  for (const std::string area : {"UTILS", "GAMES"}) {
    EXPECT_EQ(drive.Read(LowerDrivePath(area)), stored.Read("AREAS/" + area + "/FILES.BBS"))
        << area;
    EXPECT_NE(drive.Read(LowerDrivePath(area)), sample.Read("AREAS/" + area + "/FILES.BBS"))
        << area;
  }

  // The nightly event: silent, and the board as a run leaves it.
  Board nightly;
  CopySampleBoard(nightly);
  EXPECT_EQ(RunLine(nightly, script(nightly, blocks[3])), 0);
  EXPECT_EQ(nightly.Read("out") + nightly.Read("err"), "");
  got = nightly.Snapshot();
  got.erase("out");
  got.erase("err");
  EXPECT_EQ(got, want);

  // The layouts, looked at and kept: the sample board is QuickBBS, and
  // comes out as a plain run leaves it.
  Board layouts;
  CopySampleBoard(layouts);
  layouts.Write("FLSEARCH.CTL", sample.Read("FLSEARCH.CTL"));
  EXPECT_EQ(RunLine(layouts, Replaced(blocks[5], "--keep-layout\n", "--keep-layout 5\n")), 0)
      << layouts.Read("err");
  EXPECT_NE(layouts.Read("out").find("QuickBBS layout"), std::string::npos) << layouts.Read("out");
  got = layouts.Snapshot();
  for (const char* scratch : {"out", "err", "keep.diff"}) got.erase(scratch);
  EXPECT_EQ(got, want);

  // The diff, applied by patch.
  CORVENDA_SKIP_WITHOUT_PATCH();
  Board patched;
  CopySampleBoard(patched);
  EXPECT_EQ(RunLine(patched, script(patched, blocks[4])), 0) << patched.Read("err");
  got = patched.Snapshot();
  for (const char* scratch : {"out", "err", "trim.diff"}) got.erase(scratch);
  EXPECT_EQ(got, want);
}

// The options a text names: the words that start "--" and a letter, "-"
// and one letter or "?", or "/?", standing on their own (not inside
// "re-wrap" or "-p0"); a value or "[=C]" after a long one is not its name.
std::set<std::string> OptionsNamed(const std::string& text) {
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::set<std::string> options;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at > 0 && (word(text[at - 1]) || text[at - 1] == '-' || text[at - 1] == '/')) continue;
    const auto alone = [&](std::size_t end) { return end >= text.size() || !word(text[end]); };
    if (text.compare(at, 2, "--") == 0 && at + 2 < text.size() &&
        std::islower(static_cast<unsigned char>(text[at + 2]))) {
      std::size_t end = at + 2;
      while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) ||
                                   text[end] == '-')) {
        ++end;
      }
      options.insert(text.substr(at, end - at));
      at = end;
    } else if (text[at] == '-' && at + 1 < text.size() &&
               (std::isalpha(static_cast<unsigned char>(text[at + 1])) || text[at + 1] == '?') &&
               alone(at + 2)) {
      options.insert(text.substr(at, 2));
    } else if (text.compare(at, 2, "/?") == 0 && alone(at + 2)) {
      options.insert("/?");
    }
  }
  return options;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadSource(const std::string& relative) {
  return ReadWhole(fs::path(CORVENDA_SOURCE_DIR) / relative);
}

// A section of the man page, from its .SH line to the next, as a reader
// sees its words: "\-" a hyphen, the font changes gone.
std::string ManPageSection(const std::string& page, const std::string& name) {
  const std::size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  std::string section = page.substr(start + 1, page.find("\n.SH ", start + 1) - start);
  section = Replaced(section, "\\-", "-");
  for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) section = Replaced(section, font, "");
  return section;
}

// Each tag of the man page's OPTIONS, the line after .TP.
std::string ManPageOptionTags(const std::string& options) {
  std::string tags;
  for (std::size_t at = options.find(".TP\n"); at != std::string::npos;
       at = options.find(".TP\n", at + 1)) {
    const std::size_t line = at + 4;
    tags += options.substr(line, options.find('\n', line) - line) + "\n";
  }
  return tags;
}

// The README's table of the options, up to the next part.
std::string ReadmeOnRunning() {
  const std::string readme = ReadSource("README.md");
  const std::size_t start = readme.find("\n## Options\n");
  if (start == std::string::npos) return "";
  return readme.substr(start, readme.find("\n## ", start + 1) - start);
}

// The options that --help lists, as the program shows them, are the ones
// the man page's SYNOPSIS and OPTIONS and the README name: an option added
// to one and not to the others fails here.
TEST(DocumentsTest, HelpTheManPageAndTheReadmeNameTheSameOptions) {
  Board board;
  const RunResult help = board.Run({"--help"});
  ASSERT_EQ(help.status, 0);
  const std::size_t listed = help.out.find("Options, before or after the number:");
  ASSERT_NE(listed, std::string::npos) << help.out;
  const std::set<std::string> options = OptionsNamed(help.out.substr(listed));
  for (const char* option : {"--check", "--quiet", "-q", "--color", "--help", "/?"}) {
    EXPECT_EQ(options.count(option), 1u) << option << " in --help";
  }

  const std::string page = ReadSource("docs/corvenda.1");
  EXPECT_EQ(OptionsNamed(ManPageSection(page, "SYNOPSIS")), options) << "the man page's SYNOPSIS";
  EXPECT_EQ(OptionsNamed(ManPageOptionTags(ManPageSection(page, "OPTIONS"))), options)
      << "the tags of the man page's OPTIONS";

  // The README also names options the program refuses, as examples of
  // them; each of those must be refused.
  const std::set<std::string> refused = {"--dry-run", "-n"};
  for (const std::string& option : refused) {
    EXPECT_EQ(board.Run({option}).status, 2) << option;
  }
  std::set<std::string> in_readme = OptionsNamed(ReadmeOnRunning());
  for (const std::string& option : refused) {
    EXPECT_EQ(in_readme.erase(option), 1u) << option << ", the README's refused example";
  }
  EXPECT_EQ(in_readme, options) << "the README's Options";
}

// Every test that the reliability notes name as proof is a test: one of
// this build, whose tests the test framework lists, or, for a test only a
// Windows build has, one that a Windows test source defines. A name
// "Suite.*" needs one test of the suite.
TEST(DocumentsTest, EveryTestTheReliabilityNotesNameExists) {
  std::set<std::string> tests, suites;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
    // "Ways/Suite" and "Name/3" of parameterised tests are "Suite.Name".
    std::string suite_name = suite.name();
    suite_name = suite_name.substr(suite_name.rfind('/') + 1);
    suites.insert(suite_name);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string name = suite.GetTestInfo(j)->name();
      tests.insert(suite_name + "." + name.substr(0, name.find('/')));
    }
  }
  std::string windows_sources;
  for (const char* folder : {"src", "tests"}) {
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(CORVENDA_SOURCE_DIR) / folder)) {
      if (entry.path().filename().string().ends_with("_win32_test.cpp")) {
        windows_sources += ReadWhole(entry.path());
      }
    }
  }
  ASSERT_FALSE(windows_sources.empty());

  const std::string notes = ReadSource("docs/RELIABILITY.md");
  const std::regex named("`([A-Z][A-Za-z0-9]*Test)\\.([A-Za-z0-9_]+|\\*)`");
  int names = 0;
  for (auto it = std::sregex_iterator(notes.begin(), notes.end(), named);
       it != std::sregex_iterator(); ++it, ++names) {
    const std::string suite = (*it)[1], test = (*it)[2];
    const bool here = test == "*" ? suites.count(suite) == 1 : tests.count(suite + "." + test) == 1;
    const std::regex defined("TEST(_F|_P)?\\(" + suite + ", " + (test == "*" ? "\\w+" : test) +
                             "\\)");
    EXPECT_TRUE(here || std::regex_search(windows_sources, defined)) << it->str();
  }
  EXPECT_GT(names, 40) << "the notes' names were found";
}

}  // namespace
}  // namespace corvenda::testing
