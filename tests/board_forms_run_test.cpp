// End-to-end: each board's form, read back by a model of that board's
// import, holds every entry's name and every word of its description, in
// order, over listings of every layout; --unwrap undoes every re-wrap;
// --to writes beside the listing; what cannot be held whole is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board.h"
#include "board_imports.h"
#include "layouts/layout_testing.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

namespace fs = std::filesystem;

// A listing and the entries an import must read from its form.
struct Source {
  // Only names the layout in failure messages; no check depends on it.
  const char* layout;
  std::string bytes;
  // In listing order, with the name spelled as the listing spells it. Sizes, dates and counters
  // are not among the words, so a form that lets one slip into the description fails the
  // comparison.
  std::vector<ImportedEntry> entries;
};

// The description has to open with the word DOOM standing alone: WithoutFields finds the start of
// the text by it. At 61 characters from column 14 this part ends in column 74.
const std::string kFirst = "DOOM v1.9 shareware, 3D action, the whole first episode of it";
const std::string kRest = "with sound and music (c) 1993. Needs a 386 and words enough to wrap";

// Comparing words and not text leaves the row breaks and the width of the gaps free, while a word
// lost, cut or out of order still shows.
ImportedEntry Expected(const std::string& name, const std::string& description) {
  return {name, WordsOf(description)};
}

// The same descriptions in each layout the reader knows, with titles and
// rules that the forms leave out.
std::vector<Source> Sources() {
  std::vector<Source> sources;
  // Builds one listing: calls `entry` with 0 to 5 for the lines of six entries and puts a title, a
  // rule and an empty line above them. The expected entries hold none of those three lines, so an
  // import that takes one for an entry fails the comparison.
  const auto add = [&](const char* layout, const std::function<std::vector<std::string>(int)>& entry) {
    Source source{layout, {}, {}};
    std::vector<std::string> lines = {" Files of the CD-ROM", " ------------------", ""};
    for (int n = 0; n < 6; ++n) {
      for (std::string& line : entry(n)) lines.push_back(std::move(line));
      source.entries.push_back(Expected("DOOM" + std::to_string(n) + ".ZIP", kFirst + " " + kRest));
    }
    source.bytes = CrLf(lines);
    sources.push_back(std::move(source));
  };
  const auto name = [](int n) { return "DOOM" + std::to_string(n) + ".ZIP"; };
  add("QuickBBS", [&](int n) { return std::vector<std::string>{At({{1, name(n)}, {14, kFirst + " " + kRest}})}; });
  add("counter, marked", [&](int n) {
    return std::vector<std::string>{At({{1, name(n)}, {15, "[4]"}, {20, kFirst}}), At({{32, "| " + kRest}})};
  });
  add("size and date, spaces", [&](int n) {
    return std::vector<std::string>{At({{1, name(n)}, {17, "413220"}, {25, "06-14-93"}, {35, kFirst}}),
                                    At({{35, kRest}})};
  });
  // With tab stops every eight columns, two tabs and two spaces put the second row's text in
  // column 19, while the first row's starts in column 17.
  add("counter, tabs", [&](int n) {
    return std::vector<std::string>{At({{1, name(n)}, {12, "[00]"}, {17, kFirst}}), "\t\t  " + kRest};
  });
  add("date, one space", [&](int n) {
    return std::vector<std::string>{At({{1, name(n)}, {15, "04/28/93"}, {24, "short one"}}), " " + kFirst,
                                    " " + kRest};
  });
  add("continued", [&](int n) {
    return std::vector<std::string>{At({{1, name(n)}, {14, kFirst}}), At({{19, kRest}})};
  });
  // Two spaces after a full stop inside a row: a second run finds them past
  // column 60 of the line that joins the rows.
  add("continued, two spaces inside rows", [&](int n) {
    // The only full stop followed by a space is the one after 1993, so the wider gap falls inside
    // the row. WordsOf skips runs of spaces, which is why the expected words stay the same.
    std::string rest = kRest;
    rest.replace(rest.find(". "), 2, ".  ");
    return std::vector<std::string>{At({{1, name(n)}, {14, kFirst}}), At({{19, rest}})};
  });
  // An export: the fields two spaces after names of any length, the
  // description below.
  Source exported{"export", {}, {}};
  // Built without `add`, as this layout has no title and its names differ in length and case.
  std::vector<std::string> lines;
  for (const char* exported_name :
       {"doom.zip", "DOOMV19.ZIP", "d1.zip", "doom_sw1.zip", "DOOM2.ZIP", "DM.ZIP"}) {
    // The size is worked out before the line is added, and each entry has three lines, so it grows
    // with the entry: 7 Bytes for the first, 11258 * 3 + 7 = 33781 for the second, 67555 for the
    // third. The sizes therefore differ in their number of digits too.
    lines.push_back(std::string(exported_name) + "  12/15/2010 06:34 PM  " +
                    std::to_string(11258 * lines.size() + 7) + " Bytes");
    // 33 spaces put the description in column 34, on lines of its own below the fields.
    lines.push_back(std::string(33, ' ') + kFirst);
    lines.push_back(std::string(33, ' ') + kRest);
    exported.entries.push_back(Expected(exported_name, kFirst + " " + kRest));
  }
  exported.bytes = CrLf(lines);
  sources.push_back(std::move(exported));
  return sources;
}

// Pairs the value that --for takes with the model that reads the form back. The name is also what
// a Corner is matched by.
struct Form {
  const char* name;
  std::function<std::vector<ImportedEntry>(std::string_view)> import;
};

// Lambdas, because the Synchronet and Mystic models have a second parameter with a default, which
// a plain function pointer would not carry into the one-argument std::function.
const Form kForms[] = {
    {"synchronet", [](std::string_view bytes) { return ImportSynchronet(bytes); }},
    {"mystic", [](std::string_view bytes) { return ImportMystic(bytes); }},
    {"enigma", [](std::string_view bytes) { return ImportEnigma(bytes); }},
    {"maximus", [](std::string_view bytes) { return ImportMaximus(bytes); }},
};

// Maximus keeps the fields after the name, as part of what it shows.
std::vector<ImportedEntry> WithoutFields(std::vector<ImportedEntry> entries) {
  // Drops words from the front until the first that is exactly DOOM: 413220, 06-14-93, DOOM, v1.9
  // becomes DOOM, v1.9. An entry that has lost the word comes back empty and so cannot equal an
  // expected one.
  for (ImportedEntry& entry : entries) {
    while (!entry.words.empty() && entry.words.front() != "DOOM") entry.words.erase(entry.words.begin());
  }
  return entries;
}

// Runs each pair of layout and form on a fresh board, so that no output of an earlier pair can be
// read by mistake. The model's entries are compared as a whole, which also catches entries that
// are missing, extra or in another order.
TEST(BoardFormsRunTest, EachImportReadsEveryEntryWholeFromItsForm) {
  for (const Source& source : Sources()) {
    for (const Form& form : kForms) {
      Board board;
      board.WriteOneArea("CD", source.bytes);
      // The option's name is in upper case here and in lower case in the second run below, so both
      // spellings have to be taken.
      const RunResult run = board.Run({std::string("--FOR=") + form.name, "--to=FILES.OUT"});
      ASSERT_EQ(run.status, 0) << source.layout << ", " << form.name << ": " << run.err;
      EXPECT_EQ(board.Read("CD/FILES.BBS"), source.bytes) << "--to leaves the listing alone";
      const std::string out = board.Read("CD/FILES.OUT");
      std::vector<ImportedEntry> read = form.import(out);
      // Only Maximus is let off the fields; for the other three a date or size left before the
      // description is a mismatch.
      if (std::string(form.name) == "maximus") read = WithoutFields(read);
      EXPECT_EQ(read, source.entries) << source.layout << ", " << form.name << ":\n" << out;
      // Over its own output, the form changes nothing.
      board.Write("CD/FILES.BBS", out);
      // The converted text has taken the listing's place, and without --to the form is checked
      // against the listing itself. Status 0 from --check means that no line would change.
      EXPECT_EQ(board.Run({std::string("--for=") + form.name, "--check"}).status, 0)
          << source.layout << ", " << form.name;
    }
  }
}

// --unwrap puts each entry of every layout on one line: its name, its
// fields, every word of its description in order, as Maximus reads such a
// line; a second run changes nothing.
TEST(BoardFormsRunTest, UnwrapPutsEachLayoutsEntriesOnOneLine) {
  for (const Source& source : Sources()) {
    Board board;
    board.Write("FLSEARCH.CTL", "CD\r\n");
    board.Write("CD/FILES.BBS", source.bytes);
    ASSERT_EQ(board.Run({"--unwrap"}).status, 0) << source.layout;
    const std::string out = board.Read("CD/FILES.BBS");
    // The Maximus model has no continuation lines: one that starts with a space is a comment to
    // it. A description left on a second row would therefore lose its words here, which makes this
    // a test for one line per entry.
    EXPECT_EQ(WithoutFields(ImportMaximus(out)), source.entries) << source.layout << ":\n" << out;
    EXPECT_EQ(board.Run({"--unwrap", "--check"}).status, 0) << source.layout;
  }
}

// A form over its own output changes nothing however few the entries.
TEST(BoardFormsRunTest, TwoEntriesConvertedTwiceAreConvertedOnce) {
  // Each description has 61 + 1 + 67 = 129 characters from column 14, too long for one row of a
  // screen. The two halves change places in the second entry, so that the entries break at
  // different words.
  const std::string listing = CrLf({At({{1, "A.ZIP"}, {14, kFirst + " " + kRest}}),
                                    At({{1, "B.ZIP"}, {14, kRest + " " + kFirst}})});
  for (const Form& form : kForms) {
    Board board;
    board.WriteOneArea("A", listing);
    ASSERT_EQ(board.Run({std::string("--for=") + form.name}).status, 0) << form.name;
    const std::string once = board.Read("A/FILES.BBS");
    // Stores for real instead of using --check, so that the bytes of the two runs can be compared.
    ASSERT_EQ(board.Run({std::string("--for=") + form.name}).status, 0) << form.name;
    EXPECT_EQ(board.Read("A/FILES.BBS"), once) << form.name;
  }
}

// One listing for one form, with either the messages of its refusal or, where `unfit` is empty,
// what the import has to read. `form` must be a name in kForms.
struct Corner {
  const char* form;
  std::vector<std::string> lines;
  // Each entry the form cannot hold, as named; none when it holds the
  // listing whole.
  std::vector<std::string> unfit;
  // What the import reads, where it is not every line's name and words.
  std::optional<std::vector<ImportedEntry>> read = std::nullopt;
};

TEST(BoardFormsRunTest, CornerCasesAreHeldWholeOrRefused) {
  const std::string word50(50, 'w');
  // 57 characters of words, so that what follows starts the second row.
  const std::string summary = "a summary of words that fills the first row up to col 70";
  // The text has 1 + 30 * 5 = 151 characters and no letter, digit or underscore after the x. A
  // continuation row made of it is thus all non-word bytes, and Synchronet's pattern runs on to
  // its last bar with white space after it, dropping the marks before that.
  std::string bars = "x";
  for (int k = 0; k < 30; ++k) bars += " -- |";
  // Several limits are tried from both sides: a word of 50 and of 51 characters for mystic, a name
  // of 12 and of 13 bytes for enigma, and for maximus 13 + 1011 = 1024 bytes of line against 1025.
  // A change to a limit in the program or in its model has to be followed here.
  const Corner corners[] = {
      {"synchronet", {At({{1, "A.ZIP"}, {14, "3D shooter"}}), At({{1, "B.ZIP"}, {14, "[1] of two"}}),
                      At({{1, "C.ZIP"}, {14, "\"Quoted\" title"}})}, {}},
      {"synchronet", {At({{1, "A.ZIP"}, {14, summary + " -- | more words"}})}, {}},
      {"synchronet", {At({{1, "A.ZIP"}, {14, summary + " \"fast\" & more"}})}, {}},
      {"synchronet", {At({{1, "LONGERNAME13.ZIP"}, {18, "x"}})},
       {"line 1: LONGERNAME13.ZIP: a name of 16 bytes, longer than synchronet's import reads"}},
      {"synchronet", {At({{1, "A+B.ZIP"}, {14, "x"}})},
       {"line 1: A+B.ZIP: a name that synchronet's import reads otherwise"}},
      {"synchronet", {"A.ZIP", "B.ZIP  x"}, {}},
      {"synchronet", {At({{1, "A.ZIP"}, {14, bars}})},
       {"line 1: A.ZIP: a row that synchronet's import would read with words missing"}},
      {"synchronet", {At({{1, "A.ZIP"}, {14, std::string(59, 'y') + " b"}})},
       {"line 1: A.ZIP: a first word of 59 characters, longer than the 58 of synchronet's summary"}},
      {"mystic", {At({{1, "A.ZIP"}, {14, "a " + word50 + " b"}})}, {}},
      {"mystic", {At({{1, "A.ZIP"}, {14, "a " + word50 + "x b"}})},
       {"line 1: A.ZIP: a word of 51 characters, longer than the 50 mystic's import keeps of a line"}},
      {"mystic", {"BARE.ZIP", At({{1, "B.ZIP"}, {14, "x"}})}, {}},
      {"mystic", {At({{1, "A.ZIP"}, {14, "x"}}), At({{19, "two\nlines"}})},
       {"line 1: A.ZIP: an LF inside a line, which mystic's import reads as a line end"}},
      {"enigma", {At({{1, "TWELVE12.ZIP"}, {15, "a description"}})}, {}},
      {"enigma", {At({{1, "THIRTEEN.ZIPX"}, {15, "a description"}}), "GOOD.ZIP  x",
                  At({{1, "FOURTEEN.ZIPXY"}, {16, "another"}})},
       {"line 1: THIRTEEN.ZIPX: a name of 13 bytes, longer than enigma's import reads",
        "line 3: FOURTEEN.ZIPXY: a name of 14 bytes, longer than enigma's import reads"}},
      {"enigma", {"A.ZIP"}, {"line 1: A.ZIP: no description, which enigma's import cannot take"}},
      // The import shows no description for it, which is what it says.
      {"enigma", {"A.ZIP        x", At({{1, "B.ZIP"}, {14, "No description available"}})}, {},
       std::vector<ImportedEntry>{{"A.ZIP", {"x"}}, {"B.ZIP", {}}}},
      {"maximus", {At({{1, "A.ZIP"}, {14, "/flag and words"}})},
       {"line 1: A.ZIP: a description starting with \"/\", which maximus's import takes for flags"}},
      {"maximus", {" A header", "------------", "TITLE OF THE AREA:", "A.ZIP        x"}, {}},
      {"maximus", {At({{1, "A.ZIP"}, {14, std::string(1011, 'y')}})}, {}},
      {"maximus", {At({{1, "A.ZIP"}, {14, std::string(1012, 'y')}})},
       {"line 1: A.ZIP: a line of 1025 bytes, longer than maximus's import reads"}},
  };
  for (const Corner& corner : corners) {
    Board board;
    // Two areas, so that a refusal in A can be seen not to stop the run before NEXT.
    board.Write("FLSEARCH.CTL", "A\r\nNEXT\r\n");
    board.Write("A/FILES.BBS", CrLf(corner.lines));
    board.Write("NEXT/FILES.BBS", CrLf({At({{1, "N.ZIP"}, {14, kFirst + " " + kRest}})}));
    const RunResult run = board.Run({std::string("--for=") + corner.form});
    const std::string what = std::string(corner.form) + ": " + corner.lines[0];
    if (corner.unfit.empty()) {
      EXPECT_EQ(run.status, 0) << what << run.err;
      // Each entry arrives with its name and every word.
      std::vector<ImportedEntry> expected;
      // Takes the expected entries from the input itself, leaving out lines that open with a space
      // or a dash. "TITLE OF THE AREA:" is not left out: it counts as an entry TITLE with three
      // words, just as the Maximus model reads it.
      for (const std::string& line : corner.lines) {
        if (line.starts_with(' ') || line.starts_with('-')) continue;
        // A bare name has no space, and find gives npos; the line's size in its place makes the
        // name the whole line and the words none. For mystic this asks for spaces after the
        // written name, since its import would otherwise take the name as the description.
        const std::size_t space = std::min(line.find(' '), line.size());
        expected.push_back({line.substr(0, space), WordsOf(std::string_view(line).substr(space))});
      }
      // Names are compared as std::string because both are char pointers. The result is used
      // without a test for the end, so a corner with an unknown form must not be added.
      const Form& form = *std::find_if(std::begin(kForms), std::end(kForms),
                                       [&](const Form& f) { return std::string(f.name) == corner.form; });
      const std::string written = board.Read("A/FILES.BBS");
      // `read` takes the place of the derived entries where the import drops text by its own rule,
      // as with enigma's "No description available".
      EXPECT_EQ(form.import(written), corner.read.value_or(expected)) << what << "\n" << written;
      continue;
    }
    EXPECT_EQ(run.status, 1) << what;
    std::string said;
    // One line for each unfit entry in listing order, then one that counts them, "1 entry" or "2
    // entries". Comparing all of standard error also shows that NEXT and the fitting entries raise
    // no message.
    for (const std::string& unfit : corner.unfit) said += "corvenda: A\\FILES.BBS " + unfit + "\n";
    const std::size_t count = corner.unfit.size();
    said += "corvenda: A\\FILES.BBS: " + std::to_string(count) + (count == 1 ? " entry " : " entries ") +
            corner.form + "'s import cannot read whole; left as it is\n";
    EXPECT_EQ(run.err, said) << what;
    // One unfit entry holds back the whole listing: GOOD.ZIP, between two names that are too long,
    // is not converted either.
    EXPECT_EQ(board.Read("A/FILES.BBS"), CrLf(corner.lines)) << what << ": left as it was";
    // One "o" for each of the two areas, the refused one included, and then the end of the run.
    EXPECT_NE(run.out.find("\x1b[34mo\x1b[34mo\x1b[31m Done"), std::string::npos)
        << what << ": the run goes on with the next area";
  }
}

// A form writes every layout: --check of one names no layout for
// --keep-layout.
TEST(BoardFormsRunTest, ACheckOfAFormNamesNoLayoutToKeep) {
  std::string bytes;
  // Five entries of two rows give the 10 lines that the output below counts.
  for (int n = 0; n < 5; ++n) {
    bytes += CrLf({At({{1, "FILE" + std::to_string(n) + ".ZIP"}, {15, "[1]"}, {20, "a file"}}),
                   At({{32, "| and more of it"}})});
  }
  for (const char* form : {"--for=synchronet", "--unwrap"}) {
    Board board;
    board.WriteOneArea("CD", bytes);
    const RunResult run = board.Run({"--check", form});
    EXPECT_EQ(run.status, 1) << form;
    // The whole output is compared, so any added line that names a layout would fail.
    EXPECT_EQ(run.out, "CD\\FILES.BBS: 10 lines would change\n1 listing checked, 1 would change (10 lines)\n")
        << form;
  }
}

// Random single-spaced QuickBBS listings: --unwrap gives back the original
// from what the default rule, --all-rows, --lines and --lines=| store.
TEST(BoardFormsRunTest, UnwrapUndoesEveryReWrap) {
  // The seed is fixed and the standard defines this generator's sequence, so a failing round comes
  // back on the next run. Plain remainders are used because the results of the library's
  // distributions may differ between implementations.
  std::mt19937 random(31);
  // None of the words holds a bar, so each bar in a listing stored with --lines=| comes from the
  // re-wrap and has to be gone after --unwrap.
  const char* const words[] = {"a", "word", "description", "v1.9", "386", "longer-word", "x", "(c)"};
  for (int round = 0; round < 12; ++round) {
    std::vector<std::string> lines;
    // The bound is drawn again at each turn but is at least 5 and at most 14, so a listing has 5
    // to 14 entries. The first five get 15 to 44 words, later ones 1 to 30.
    for (int n = 0; n < 5 + static_cast<int>(random() % 10); ++n) {
      std::string line = "F" + std::to_string(n) + ".ZIP";
      // Pads the name to 13 bytes, so that the description starts in column 14.
      line.resize(13, ' ');
      // At least five long entries, for the reader to know the rows.
      const int count = (n < 5 ? 15 : 1) + static_cast<int>(random() % 30);
      for (int w = 0; w < count; ++w) line += std::string(w ? " " : "") + words[random() % 8];
      lines.push_back(line);
    }
    const std::string original = CrLf(lines);
    // From 0 to 19, drawn once a round so that the four ways of wrapping are tried with the same
    // number.
    const std::string indent = std::to_string(random() % 20);
    for (const std::vector<std::string>& rewrap : std::vector<std::vector<std::string>>{
             {indent}, {"--all-rows", indent}, {"--lines", indent}, {"--lines=|", indent}}) {
      // Each way starts from the original on its own board; otherwise a fault in one would carry
      // over into the next.
      Board board;
      board.WriteOneArea("A", original);
      ASSERT_EQ(board.Run(rewrap).status, 0);
      ASSERT_EQ(board.Run({"--unwrap"}).status, 0) << rewrap[0];
      EXPECT_EQ(board.Read("A/FILES.BBS"), original) << round << " " << rewrap[0] << " " << indent;
    }
  }
}

TEST(BoardFormsRunTest, TheDiffOfAFormPatchesTheListingAndToLeavesItAlone) {
  CORVENDA_SKIP_WITHOUT_PATCH();
  // The second source, "counter, marked", whose rows the mystic form has to rewrite.
  const Source source = Sources()[1];
  Board board;
  board.WriteOneArea("CD", source.bytes);
  const RunResult diff = board.Run({"--diff", "--for=mystic"});
  ASSERT_EQ(diff.status, 1);
  // A second board gets the form directly, and the patched listing must match it byte for byte.
  Board stored;
  stored.WriteOneArea("CD", source.bytes);
  ASSERT_EQ(stored.Run({"--for=mystic"}).status, 0);
  // The command given here leaves out the --binary of ApplyDiff's default, so the diff of a CR LF
  // listing has to apply without it.
  ASSERT_EQ(board.ApplyDiff(diff.out, "patch -p0 --quiet"), 0);
  EXPECT_EQ(board.Read("CD/FILES.BBS"), stored.Read("CD/FILES.BBS"));

  // --to: the listing keeps its bytes and its time; a result that would
  // not change is not stored again.
  Board beside;
  beside.WriteOneArea("CD", source.bytes);
  const fs::path listing = beside.root() / "CD/FILES.BBS";
  const auto an_hour_ago = fs::last_write_time(listing) - std::chrono::hours(1);
  // Set back an hour, because a rewrite right after the listing was made might leave the same time
  // on a file system with coarse time stamps.
  fs::last_write_time(listing, an_hour_ago);
  // FILES.MYS does not exist yet, so the diff is taken against nothing and names the result, not
  // the listing.
  const RunResult against_nothing = beside.Run({"--diff", "--for=mystic", "--to=FILES.MYS"});
  EXPECT_EQ(against_nothing.status, 1);
  EXPECT_NE(against_nothing.out.find("+++ CD/FILES.MYS"), std::string::npos);
  ASSERT_EQ(beside.Run({"--for=mystic", "--to=FILES.MYS"}).status, 0);
  EXPECT_EQ(beside.Read("CD/FILES.MYS"), stored.Read("CD/FILES.BBS"));
  EXPECT_EQ(beside.Read("CD/FILES.BBS"), source.bytes);
  EXPECT_EQ(fs::last_write_time(listing), an_hour_ago);
  const fs::path result = beside.root() / "CD/FILES.MYS";
  // The same step back for the result, now that it exists: if the second run stored it again, its
  // time would move to the present.
  fs::last_write_time(result, an_hour_ago);
  EXPECT_EQ(beside.Run({"--check", "--for=mystic", "--to=FILES.MYS"}).status, 0);
  ASSERT_EQ(beside.Run({"--for=mystic", "--to=FILES.MYS"}).status, 0);
  EXPECT_EQ(fs::last_write_time(result), an_hour_ago) << "an unchanged result is not stored";
}

// Each case has one fault and the exact text after "corvenda: ". The option is named as it was
// typed, hence --FOR in one message, and files.bbs is refused because case does not make it
// another name than FILES.BBS.
TEST(BoardFormsRunTest, TheFormOptionsAreRefusedWithWhatTheyDoNotServe) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--for=mystic", "5"}, "a form takes no number"},
      {{"--for=mystic", "--all-rows"}, "--all-rows does not go with --for"},
      {{"--unwrap", "--lines"}, "--lines does not go with --unwrap"},
      {{"--for=mystic", "--join"}, "--join does not go with --for"},
      {{"--for=enigma", "--keep-layout"}, "--keep-layout does not go with --for"},
      {{"--layout", "--for=enigma"}, "--for does not go with --layout"},
      {{"--for=mystic", "--unwrap"}, "--unwrap does not go with --for"},
      {{"--for=mystic", "--for=mystic"}, "--for is given twice"},
      {{"--FOR=wildcat"}, "--FOR takes synchronet, mystic, enigma or maximus"},
      {{"--unwrap", "--width=70"}, "--width needs --keep-layout or a form with rows"},
      {{"--for=maximus", "--width=70"}, "--width needs --keep-layout or a form with rows"},
      {{"--for=mystic", "--width=39"}, "--width takes 40 to 255"},
      {{"--to=FILES.SYN"}, "--to needs --for or --unwrap"},
      {{"--for=mystic", "--to=SUB\\FILES.OUT"}, "--to takes a file name, not a path"},
      {{"--unwrap", "--to=.."}, "--to takes a file name, not a path"},
      {{"--unwrap", "--to=files.bbs"}, "--to takes another name than the listing's"},
      {{"--unwrap=yes"}, "--unwrap takes no value"},
  };
  for (const Case& c : cases) {
    Board board;
    // The board holds a real listing, so that an option wrongly accepted would have something to
    // change and the comparison of the board's files would show it.
    board.WriteOneArea("A", Sources()[0].bytes);
    ExpectRefused(board, c.args, c.said);
  }
}

}  // namespace
}  // namespace corvenda::testing
