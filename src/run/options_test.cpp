/*
 * Checks ReadOptions on a table of command tails, where a row pairs one tail with the Options it
 * should give. A row starts from default Options and sets the fields its tail changes, and the
 * loop at the end compares the whole struct, so an option that sets a field it should not fails
 * the row as well. Refused tails are compared in full too, which fixes what was already stored
 * when the refusal came. PrintTo stands in the namespace of Options because GoogleTest finds it by
 * argument-dependent lookup, which would miss it inside the unnamed namespace. A field added to
 * Options has to be added to PrintTo too, or a row that fails on it alone prints two texts that
 * look the same.
 */
#include "run/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "forms/board.h"

namespace corvenda {

// A row that fails shows each field of both.
static void PrintTo(const Options& options, std::ostream* out) {
  // Three states have to look different in the output: no option given, the plain form, and a form
  // with a mark. Printing the mark alone would show nothing readable for the plain form, whose
  // mark is 0.
  const auto continuation = [](const std::optional<RuleContinuation>& c) {
    // The test for an empty optional stands first because the later branches dereference it.
    return !c ? std::string("none") : c->mark == 0 ? std::string("plain") : std::string(1, c->mark);
  };
  *out << "{check " << options.check << ", diff " << options.diff << ", all_rows "
       << options.all_rows << ", help " << options.help << ", colour "
       << (options.colour ? static_cast<int>(*options.colour) : -1) << ", version "
       << options.version << ", quiet " << options.quiet << ", join " << continuation(options.join)
       << ", lines " << continuation(options.lines) << ", max_lines "
       << (options.max_lines ? std::to_string(*options.max_lines) : "-") << ", layout "
       << options.layout << ", keep_layout " << options.keep_layout << ", quickbbs " << options.quickbbs
       << ", files " << options.files << ", add_files " << options.add_files << ", drop_missing "
       << options.drop_missing << ", width "
       << options.width.value_or(-1) << ", unwrap " << options.unwrap << ", form "
       << (options.form ? BoardName(*options.form) : "none") << ", to \"" << options.to
       << "\", unknown \"" << options.unknown << "\", refusal \"" << options.refusal
       << "\", rest \"" << options.rest << "\"}";
}

namespace {

// Rows do not depend on one another, so they can be added or moved freely. A row for a refused
// tail has to list the options taken before and after the refusal as well, since ReadOptions goes
// on reading words after the first problem.
TEST(OptionsTest, PartsOptionWordsFromTheNumber) {
  // The words that stay with the number, the first unknown word or the
  // words of the first refusal, and the options seen, as the whole of what
  // the tail gives; an option not named keeps its default.
  struct Case {
    // A C string turned into a string_view at the call, so its length ends at the first NUL.
    // Backslashes are doubled by C++ alone: "SUB\\F" reaches the reader as SUB\F.
    const char* tail;
    // A plain function pointer, so the lambdas of the rows can capture nothing; they get the
    // Options to fill as their argument.
    void (*set)(Options&);  // what the tail sets, from the defaults
  } cases[] = {
      {"", [](Options&) {}},
      {"5", [](Options& o) { o.rest = "5"; }},
      {"--check 5", [](Options& o) { o.check = true; o.rest = "5"; }},
      {"5 --CHECK", [](Options& o) { o.check = true; o.rest = "5"; }},
      {"  --diff   --all-rows 2.5",
       [](Options& o) { o.diff = true; o.all_rows = true; o.rest = "2.5"; }},
      {"-h", [](Options& o) { o.help = true; }},
      {"/?", [](Options& o) { o.help = true; }},
      {"-?", [](Options& o) { o.help = true; }},
      {"--Help", [](Options& o) { o.help = true; }},
      {"--version", [](Options& o) { o.version = true; }},
      {"-q 5", [](Options& o) { o.quiet = true; o.rest = "5"; }},
      {"--check --QUIET", [](Options& o) { o.check = true; o.quiet = true; }},
      {"--color=always --diff",
       [](Options& o) { o.diff = true; o.colour = ColourChoice::kAlways; }},
      {"--COLOR=never", [](Options& o) { o.colour = ColourChoice::kNever; }},
      {"5 --color=auto", [](Options& o) { o.colour = ColourChoice::kAuto; o.rest = "5"; }},
      // A value keeps its case; a known name needs a known value.
      {"--color=Always", [](Options& o) { o.refusal = "--color takes auto, always or never"; }},
      {"--color=", [](Options& o) { o.refusal = "--color takes auto, always or never"; }},
      {"--color", [](Options& o) { o.refusal = "--color takes auto, always or never"; }},
      {"--check=yes", [](Options& o) { o.refusal = "--check takes no value"; }},
      // A refusal names the option as it was typed.
      {"--COLOR=x", [](Options& o) { o.refusal = "--COLOR takes auto, always or never"; }},
      {"-Q=1", [](Options& o) { o.refusal = "-Q takes no value"; }},
      {"/?=", [](Options& o) { o.refusal = "/? takes no value"; }},
      // Continuation lines: the plain form without a value, the marked form
      // of one mark; a form named again must be the same.
      {"--join 5", [](Options& o) { o.join = RuleContinuation{}; o.rest = "5"; }},
      {"--JOIN=|", [](Options& o) { o.join = RuleContinuation{'|'}; }},
      {"--join=| --join=|", [](Options& o) { o.join = RuleContinuation{'|'}; }},
      {"--join --join=|", [](Options& o) {
         // The first kind stays: TakeContinuation returns its refusal before it assigns, so the
         // '|' of the second word is not stored.
         o.join = RuleContinuation{};
         o.refusal = "--join names two kinds of continuation lines";
       }},
      {"--join=x",
       [](Options& o) { o.refusal = "--join takes one ASCII mark, not a letter or a digit"; }},
      {"--join=||",
       [](Options& o) { o.refusal = "--join takes one ASCII mark, not a letter or a digit"; }},
      {"--join=",
       [](Options& o) { o.refusal = "--join takes one ASCII mark, not a letter or a digit"; }},
      {"--lines", [](Options& o) { o.lines = RuleContinuation{}; }},
      {"--lines=> 20", [](Options& o) { o.lines = RuleContinuation{'>'}; o.rest = "20"; }},
      {"--lines=| --join",
       [](Options& o) { o.join = RuleContinuation{}; o.lines = RuleContinuation{'|'}; }},
      {"--lines=| --lines", [](Options& o) {
         // The same rule the other way round: a plain form after a marked one is a second kind,
         // not a repeat, and the mark '|' is kept.
         o.lines = RuleContinuation{'|'};
         o.refusal = "--lines names two kinds of continuation lines";
       }},
      {"--lines=5",
       [](Options& o) { o.refusal = "--lines takes one ASCII mark, not a letter or a digit"; }},
      // The line limit: digits alone, up to nine of them.
      {"--max-lines=0", [](Options& o) { o.max_lines = 0; }},
      {"--MAX-LINES=50 5", [](Options& o) { o.max_lines = 50; o.rest = "5"; }},
      {"--max-lines=999999999", [](Options& o) { o.max_lines = 999999999; }},
      {"--max-lines=1000000000",
       [](Options& o) { o.refusal = "--max-lines takes 0 to 999999999"; }},
      {"--max-lines=-1", [](Options& o) { o.refusal = "--max-lines takes 0 to 999999999"; }},
      {"--max-lines=", [](Options& o) { o.refusal = "--max-lines takes 0 to 999999999"; }},
      {"--max-lines", [](Options& o) { o.refusal = "--max-lines takes 0 to 999999999"; }},
      // The layouts: --layout alone reports, --width sets the rows of
      // --keep-layout, before or after it, from 40 to 255.
      {"--layout", [](Options& o) { o.layout = true; }},
      {"--LAYOUT --max-lines=5", [](Options& o) { o.layout = true; o.max_lines = 5; }},
      {"--keep-layout 5", [](Options& o) { o.keep_layout = true; o.rest = "5"; }},
      {"--keep-layout --width=40", [](Options& o) { o.keep_layout = true; o.width = 40; }},
      {"--width=255 --keep-layout --all-rows",
       [](Options& o) { o.keep_layout = true; o.width = 255; o.all_rows = true; }},
      {"--keep-layout --check --width=100",
       [](Options& o) { o.keep_layout = true; o.check = true; o.width = 100; }},
      {"--keep-layout --width=39",
       [](Options& o) { o.keep_layout = true; o.refusal = "--width takes 40 to 255"; }},
      {"--keep-layout --width=256",
       [](Options& o) { o.keep_layout = true; o.refusal = "--width takes 40 to 255"; }},
      {"--keep-layout --width=",
       [](Options& o) { o.keep_layout = true; o.refusal = "--width takes 40 to 255"; }},
      {"--Width=80", [](Options& o) {
         // 80 lies within 40 to 255, so the value is stored and the word itself is taken. The
         // refusal comes after the loop, when no option that --width serves has turned up, and it
         // still names the option as typed because the name was kept from the word.
         o.width = 80;
         o.refusal = "--Width needs --keep-layout or a form with rows";
       }},
      {"--width=80 --layout", [](Options& o) {
         // No pair of kApart holds --width, so --layout is taken without complaint here. The
         // refusal is the one made after the loop, since --layout is not among the options that
         // --width serves.
         o.width = 80;
         o.layout = true;
         o.refusal = "--width needs --keep-layout or a form with rows";
       }},
      {"--layout --check", [](Options& o) {
         // Both fields are set although the tail is refused: a flag is stored before Against looks
         // for an option it does not go with. The word just taken is named first, the earlier one
         // second.
         o.layout = true;
         o.check = true;
         o.refusal = "--check does not go with --layout";
       }},
      {"--diff --layout", [](Options& o) {
         // The reverse order of words gives the reverse order of names. One pair in kApart is
         // enough for both, as Against tries the new option on either side of it.
         o.layout = true;
         o.diff = true;
         o.refusal = "--layout does not go with --diff";
       }},
      {"--layout -q", [](Options& o) {
         // Against turns -q into --quiet to find the pair, while the refusal keeps the short form
         // that was typed.
         o.layout = true;
         o.quiet = true;
         o.refusal = "-q does not go with --layout";
       }},
      {"--keep-layout --layout", [](Options& o) {
         // The new word is now the first half of its pair, where it was the second half in the row
         // for --check above.
         o.layout = true;
         o.keep_layout = true;
         o.refusal = "--layout does not go with --keep-layout";
       }},
      {"--layout --lines=|", [](Options& o) {
         // The name is cut at "=" before the pairs are searched, so the mark appears neither in
         // the search nor in the refusal.
         o.layout = true;
         o.lines = RuleContinuation{'|'};
         o.refusal = "--lines does not go with --layout";
       }},
      {"--layout --all-rows", [](Options& o) {
         o.layout = true;
         o.all_rows = true;
         o.refusal = "--all-rows does not go with --layout";
       }},
      {"--layout --join", [](Options& o) {
         // The plain form holds no mark, yet it counts as given, because Given asks whether the
         // optional has a value and not what the value is.
         o.layout = true;
         o.join = RuleContinuation{};
         o.refusal = "--join does not go with --layout";
       }},
      {"-q --layout", [](Options& o) {
         // The earlier option is named as kApart spells it, so a typed -q is told as --quiet. Only
         // the word just taken keeps its typed form.
         o.quiet = true;
         o.layout = true;
         o.refusal = "--layout does not go with --quiet";
       }},
      {"--quickbbs --lines=| 5", [](Options& o) { o.quickbbs = true; o.lines = RuleContinuation{'|'}; o.rest = "5"; }},
      {"--quickbbs --keep-layout", [](Options& o) {
         // --quickbbs goes with --lines, as the row above shows, but not with a mode that does its
         // own re-wrapping.
         o.quickbbs = true;
         o.keep_layout = true;
         o.refusal = "--keep-layout does not go with --quickbbs";
       }},
      {"--for=mystic --quickbbs", [](Options& o) {
         // The board stays stored after the refusal, so the expected form is set here as well.
         o.form = Board::kMystic;
         o.quickbbs = true;
         o.refusal = "--quickbbs does not go with --for";
       }},
      {"--files", [](Options& o) { o.files = true; }},
      {"--files --max-lines=50", [](Options& o) { o.files = true; o.max_lines = 50; }},
      {"--files --diff", [](Options& o) {
         // --files goes with --max-lines in the row above; what it is kept apart from are the
         // options listed beside it in kApart.
         o.files = true;
         o.diff = true;
         o.refusal = "--diff does not go with --files";
       }},
      {"--unwrap --files", [](Options& o) {
         o.unwrap = true;
         o.files = true;
         o.refusal = "--files does not go with --unwrap";
       }},
      {"--add-files --drop-missing --check 5", [](Options& o) {
         // Three options and a number with no refusal: kApart keeps --add-files and --drop-missing
         // apart from --files and --layout, and from nothing else.
         o.add_files = true;
         o.drop_missing = true;
         o.check = true;
         o.rest = "5";
       }},
      {"--add-files --for=synchronet", [](Options& o) { o.add_files = true; o.form = Board::kSynchronet; }},
      {"--drop-missing --files", [](Options& o) {
         // The refusal stands although both options concern the files of an area: --files reports
         // on the listing, while --drop-missing changes it.
         o.drop_missing = true;
         o.files = true;
         o.refusal = "--files does not go with --drop-missing";
       }},
      {"--layout --add-files", [](Options& o) {
         o.layout = true;
         o.add_files = true;
         o.refusal = "--add-files does not go with --layout";
       }},
      {"--check --diff --LAYOUT", [](Options& o) {
         // --layout goes with neither of the two options before it, and the order of kApart
         // decides which is named: its pair with --check stands before its pair with --diff.
         // --check and --diff form no pair, so they pass together.
         o.check = true;
         o.diff = true;
         o.layout = true;
         o.refusal = "--LAYOUT does not go with --check";
       }},
      {"--keep-layout --width",
       [](Options& o) { o.keep_layout = true; o.refusal = "--width takes 40 to 255"; }},
      {"--keep-layout --width=8O",
       [](Options& o) { o.keep_layout = true; o.refusal = "--width takes 40 to 255"; }},
      // The forms: --for names one board, in any case, and --unwrap goes
      // without it; --to takes the result of either beside each listing,
      // under a name without a path, and --width sets the rows of a form
      // that has rows. A form takes no number and no other re-wrapping.
      {"--for=synchronet", [](Options& o) { o.form = Board::kSynchronet; }},
      {"--FOR=Mystic", [](Options& o) { o.form = Board::kMystic; }},
      {"--for=ENIGMA --check", [](Options& o) { o.form = Board::kEnigma; o.check = true; }},
      {"--diff --for=maximus", [](Options& o) { o.form = Board::kMaximus; o.diff = true; }},
      {"--for=wildcat",
       [](Options& o) { o.refusal = "--for takes synchronet, mystic, enigma or maximus"; }},
      {"--for=",
       [](Options& o) { o.refusal = "--for takes synchronet, mystic, enigma or maximus"; }},
      {"--for",
       [](Options& o) { o.refusal = "--for takes synchronet, mystic, enigma or maximus"; }},
      {"--For=Wildcat",
       [](Options& o) { o.refusal = "--For takes synchronet, mystic, enigma or maximus"; }},
      {"--unwrap --for=x", [](Options& o) {
         // The unknown board is refused as a value before the pairs are looked at, so the words
         // speak of the boards and not of --unwrap. The form stays empty.
         o.unwrap = true;
         o.refusal = "--for takes synchronet, mystic, enigma or maximus";
       }},
      {"--for=mystic --for=mystic",
       [](Options& o) { o.form = Board::kMystic; o.refusal = "--for is given twice"; }},
      {"--for=mystic --for=enigma",
       [](Options& o) { o.form = Board::kMystic; o.refusal = "--for is given twice"; }},
      {"--unwrap", [](Options& o) { o.unwrap = true; }},
      {"--UNWRAP -q", [](Options& o) { o.unwrap = true; o.quiet = true; }},
      {"--unwrap=yes", [](Options& o) { o.refusal = "--unwrap takes no value"; }},
      {"--for=mystic --unwrap", [](Options& o) {
         // The board is stored first and the flag second, and both remain after the refusal.
         o.form = Board::kMystic;
         o.unwrap = true;
         o.refusal = "--unwrap does not go with --for";
       }},
      {"--unwrap --for=enigma", [](Options& o) {
         // With the words turned round the same pair is found from its other half, and --for is
         // the one named first.
         o.unwrap = true;
         o.form = Board::kEnigma;
         o.refusal = "--for does not go with --unwrap";
       }},
      {"--for=mystic --to=FILES.MYS",
       [](Options& o) { o.form = Board::kMystic; o.to = "FILES.MYS"; }},
      {"--TO=files.txt --unwrap", [](Options& o) { o.unwrap = true; o.to = "files.txt"; }},
      {"--to=FILES.OUT",
       [](Options& o) { o.to = "FILES.OUT"; o.refusal = "--to needs --for or --unwrap"; }},
      {"--check --to=FILES.OUT", [](Options& o) {
         // --check alone makes no result that could go beside a listing, so --to is taken as a
         // word and refused after the loop.
         o.check = true;
         o.to = "FILES.OUT";
         o.refusal = "--to needs --for or --unwrap";
       }},
      {"--for=mystic --to=SUB\\FILES.OUT", [](Options& o) {
         // A refused name is not stored, so the expected Options leaves the name empty. The check
         // after the loop then has no name to ask about.
         o.form = Board::kMystic;
         o.refusal = "--to takes a file name, not a path";
       }},
      {"--unwrap --to=SUB/FILES.OUT",
       [](Options& o) { o.unwrap = true; o.refusal = "--to takes a file name, not a path"; }},
      {"--unwrap --to=C:FILES.OUT",
       [](Options& o) { o.unwrap = true; o.refusal = "--to takes a file name, not a path"; }},
      {"--unwrap --to=files.bbs",
       [](Options& o) { o.unwrap = true; o.refusal = "--to takes another name than the listing's"; }},
      {"--unwrap --to=Files.Bbs.",
       [](Options& o) { o.unwrap = true; o.refusal = "--to takes another name than the listing's"; }},
      {"--unwrap --to=FILES.BB", [](Options& o) { o.unwrap = true; o.to = "FILES.BB"; }},
      {"--unwrap --to=..",
       [](Options& o) { o.unwrap = true; o.refusal = "--to takes a file name, not a path"; }},
      {"--unwrap --to=.",
       [](Options& o) { o.unwrap = true; o.refusal = "--to takes a file name, not a path"; }},
      {"--unwrap --to=",
       [](Options& o) { o.unwrap = true; o.refusal = "--to takes a file name, not a path"; }},
      {"--unwrap --to",
       [](Options& o) { o.unwrap = true; o.refusal = "--to takes a file name, not a path"; }},
      {"--TO=FILES.OUT",
       [](Options& o) { o.to = "FILES.OUT"; o.refusal = "--TO needs --for or --unwrap"; }},
      {"--for=synchronet --width=100",
       [](Options& o) { o.form = Board::kSynchronet; o.width = 100; }},
      {"--width=40 --for=mystic", [](Options& o) { o.form = Board::kMystic; o.width = 40; }},
      {"--for=enigma --width=255", [](Options& o) { o.form = Board::kEnigma; o.width = 255; }},
      {"--for=mystic --width=39",
       [](Options& o) { o.form = Board::kMystic; o.refusal = "--width takes 40 to 255"; }},
      {"--for=mystic --width=256",
       [](Options& o) { o.form = Board::kMystic; o.refusal = "--width takes 40 to 255"; }},
      {"--for=maximus --width=70", [](Options& o) {
         // --for is given, but this board's form has no rows for a width to set, unlike the three
         // boards in the rows above. The width is within its range and stays stored.
         o.form = Board::kMaximus;
         o.width = 70;
         o.refusal = "--width needs --keep-layout or a form with rows";
       }},
      {"--unwrap --width=70", [](Options& o) {
         // An unwrapped entry is one line, so there is no row to limit; --unwrap does not serve
         // --width, although it does serve --to.
         o.unwrap = true;
         o.width = 70;
         o.refusal = "--width needs --keep-layout or a form with rows";
       }},
      {"--for=mystic 5", [](Options& o) {
         // The number is still collected into rest. The refusal comes after the loop, because the
         // number may stand before or after the option that makes the form.
         o.form = Board::kMystic;
         o.rest = "5";
         o.refusal = "a form takes no number";
       }},
      {"2.5 x --unwrap",
       [](Options& o) { o.unwrap = true; o.rest = "2.5 x"; o.refusal = "a form takes no number"; }},
      {"--for=mystic --all-rows", [](Options& o) {
         // The refusal comes as soon as the second word is read, so this tail needs no check after
         // the loop.
         o.form = Board::kMystic;
         o.all_rows = true;
         o.refusal = "--all-rows does not go with --for";
       }},
      {"--all-rows --unwrap", [](Options& o) {
         // Here the rewriting option comes second and is therefore the one named first.
         o.all_rows = true;
         o.unwrap = true;
         o.refusal = "--unwrap does not go with --all-rows";
       }},
      {"--for=mystic --lines", [](Options& o) {
         // As with --join beside --layout, the plain form without a mark is enough to count as
         // given.
         o.form = Board::kMystic;
         o.lines = RuleContinuation{};
         o.refusal = "--lines does not go with --for";
       }},
      {"--unwrap --lines", [](Options& o) {
         // --unwrap sets no board, so this refusal comes from a pair of its own in kApart and not
         // from the pairs of --for.
         o.unwrap = true;
         o.lines = RuleContinuation{};
         o.refusal = "--lines does not go with --unwrap";
       }},
      {"--for=mystic --join", [](Options& o) {
         o.form = Board::kMystic;
         o.join = RuleContinuation{};
         o.refusal = "--join does not go with --for";
       }},
      {"--join=| --unwrap", [](Options& o) {
         // The mark given to --join is stored and compared, but the refusal names the option
         // alone.
         o.join = RuleContinuation{'|'};
         o.unwrap = true;
         o.refusal = "--unwrap does not go with --join";
       }},
      {"--for=enigma --keep-layout", [](Options& o) {
         // Either option would serve --width by itself, yet the two exclude each other, since both
         // decide how the rows are written.
         o.form = Board::kEnigma;
         o.keep_layout = true;
         o.refusal = "--keep-layout does not go with --for";
       }},
      {"--keep-layout --unwrap", [](Options& o) {
         o.keep_layout = true;
         o.unwrap = true;
         o.refusal = "--unwrap does not go with --keep-layout";
       }},
      {"--layout --for=enigma", [](Options& o) {
         // The board is known and stored before the pair is found, unlike in the row where an
         // unknown board follows --unwrap.
         o.layout = true;
         o.form = Board::kEnigma;
         o.refusal = "--for does not go with --layout";
       }},
      {"--unwrap --layout", [](Options& o) {
         // Several pairs hold --layout. The search passes over those whose other option was not
         // given and stops at the one with --unwrap.
         o.unwrap = true;
         o.layout = true;
         o.refusal = "--layout does not go with --unwrap";
       }},
      // Words that no option starts like stay with the number, as typed.
      {"-3", [](Options& o) { o.rest = "-3"; }},
      {"1  2", [](Options& o) { o.rest = "1 2"; }},
      {"&h10 x", [](Options& o) { o.rest = "&h10 x"; }},
      {"\t?", [](Options& o) { o.rest = "\t?"; }},
      {"?", [](Options& o) { o.rest = "?"; }},
      // A lone "-" is no number's start.
      {"- 5", [](Options& o) { o.unknown = "-"; o.rest = "5"; }},
      {"5\t--check", [](Options& o) { o.rest = "5\t--check"; }},
      // The first unknown word is the one named, and the first problem the
      // one told: a word as it stands, what needs another option last.
      {"--dry-run", [](Options& o) { o.unknown = "--dry-run"; }},
      {"/5 -n", [](Options& o) { o.unknown = "/5"; }},
      {"--check -X 5", [](Options& o) { o.check = true; o.unknown = "-X"; o.rest = "5"; }},
      {"--", [](Options& o) { o.unknown = "--"; }},
      {"--dry-run=5", [](Options& o) { o.unknown = "--dry-run=5"; }},
      {"--dry-run --color=x", [](Options& o) { o.unknown = "--dry-run"; }},
      {"--color=x --dry-run",
       [](Options& o) { o.refusal = "--color takes auto, always or never"; }},
      {"--to=FILES.OUT -n", [](Options& o) { o.to = "FILES.OUT"; o.unknown = "-n"; }},
      {"--layout --check --for=x", [](Options& o) {
         // Two problems in one tail: the pair is met at the second word, the unknown board at the
         // third. A refusal is stored only while there is none yet, so the first is told and the
         // form stays empty.
         o.layout = true;
         o.check = true;
         o.refusal = "--check does not go with --layout";
       }},
      {"--unwrap --width=70 --to=SUB\\F 5", [](Options& o) {
         // Three problems: the path in --to is met while the words are read, whereas the width
         // without rows and the number beside a form would be found after the loop. The first one
         // wins, though the width stands earlier in the tail. The width and the number are still
         // stored.
         o.unwrap = true;
         o.width = 70;
         o.rest = "5";
         o.refusal = "--to takes a file name, not a path";
       }},
      {"--width=70 --to=F 5", [](Options& o) {
         // Both options wait for the check after the loop, where --width is looked at before --to.
         // The number is no problem here, because without --for or --unwrap there is no form that
         // would refuse it.
         o.width = 70;
         o.to = "F";
         o.rest = "5";
         o.refusal = "--width needs --keep-layout or a form with rows";
       }},
      // DOS ends the tail at its CR.
      {"5\r--check", [](Options& o) { o.rest = "5"; }},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run shows all the rows that fail and
  // not just the first.
  for (const Case& c : cases) {
    // Made anew for each row, so that nothing set for one tail is carried into the next.
    Options expected;
    c.set(expected);
    // The comparison covers every field of Options, as its operator== is defaulted. The tail is
    // added to the message because the printed fields alone do not say which row failed.
    EXPECT_EQ(ReadOptions(c.tail), expected) << c.tail;
  }
}

}  // namespace
}  // namespace corvenda
