// The models of the boards' imports, held to each reading rule's corners: a
// model that read more kindly than its board would let a lost word through
// the end-to-end tests.
#include "board_imports.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace corvenda::testing {
namespace {

using Entries = std::vector<ImportedEntry>;

// A listing as a board would receive it, with the entries its model must give back. The Enigma
// test uses this form; the other boards' tests declare their own, because they need an offset, a
// line limit or the comment lines as well.
struct Case {
  std::string listing;
  Entries entries;
};

// A line of `text` starting at `column` (from 1), after spaces.
std::string At(int column, const std::string& text) {
  // `column` must be at least 1: a 0 would become -1 and then a huge unsigned length. At(32, x)
  // puts 31 spaces before x, so its first byte stands at offset 31 counted from 0.
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// 50 bytes of five words.
const std::string kFifty = "0123456789 123456789 123456789 123456789 123456789";

TEST(BoardImportTest, WordsAreSplitAtRunsOfSpacesOnly) {
  EXPECT_EQ(WordsOf("  one  two three   "), (std::vector<std::string>{"one", "two", "three"}));
  // A tab is an ordinary byte here, so both halves stay one word; a splitter on general white
  // space would give two.
  EXPECT_EQ(WordsOf("tab\tinside"), (std::vector<std::string>{"tab\tinside"}));
  EXPECT_TRUE(WordsOf("").empty());
  EXPECT_TRUE(WordsOf("    ").empty());
}

// Compares three spellings of one listing against each other rather than against fixed words,
// since the boards rightly differ: one drops the counter `[0]` where others keep it as a word, and
// Maximus takes the `| three` line for a comment.
TEST(BoardImportTest, EveryBoardReadsLfAndAnUnendedLastLineAsCrLf) {
  // Column 32 suits every model at once: Enigma wants exactly 31 spaces before `| `, Mystic reads
  // from byte 13 of a line that begins with a space, and Synchronet looks for the bar in the
  // leading run. None of them takes the line for a new entry, which is why two entries are
  // expected throughout.
  const std::string crlf =
      "A.ZIP         [0]  one two\r\n" + At(32, "| three") + "\r\nB.ZIP         [1]  four\r\n";
  std::string lf;
  for (const char c : crlf) {
    if (c != '\r') lf += c;
  }
  // Drops the final CR LF, two bytes, so that `four` ends the listing itself.
  const std::string unended = crlf.substr(0, crlf.size() - 2);
  // The first two need lambdas because a default argument is not part of a function's type: called
  // through std::function with the listing alone, the functions themselves would lack their second
  // argument.
  const std::function<Entries(std::string_view)> imports[] = {
      [](std::string_view l) { return ImportSynchronet(l); },
      [](std::string_view l) { return ImportMystic(l); }, ImportEnigma, ImportMaximus};
  for (const auto& import : imports) {
    const Entries entries = import(crlf);
    // Must stop the test on failure, as back() below is undefined on an empty vector.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.back().words.back(), "four");
    EXPECT_EQ(import(lf), entries);
    EXPECT_EQ(import(unended), entries);
  }
}

TEST(BoardImportTest, Synchronet) {
  struct SynchronetCase {
    std::string listing;
    int offset;
    Entries entries;
  };
  // Offsets count from 0 and ignore the name's length. In `VERYLONGNAME.ZIP text` the dot is byte
  // 12, so reading from 13 gives `ZIP` and `text` although `ZIP` is also part of the name. With -1
  // the search starts after the name and skips to a letter, which costs `3D` its digit and `[4]`
  // the whole word.
  const SynchronetCase cases[] = {
      {"3DEMO.ZIP    3D shooter", 13, {{"3DEMO.ZIP", {"3D", "shooter"}}}},
      {"3DEMO.ZIP    3D shooter", -1, {{"3DEMO.ZIP", {"D", "shooter"}}}},
      {"DOOM.ZIP     [4] DOOM v1.9", 13, {{"DOOM.ZIP", {"[4]", "DOOM", "v1.9"}}}},
      {"DOOM.ZIP     [4] DOOM v1.9", -1, {{"DOOM.ZIP", {"DOOM", "v1.9"}}}},
      {"Q.ZIP        \"Quoted\" text  ", 13, {{"Q.ZIP", {"\"Quoted\"", "text"}}}},
      {"Q.ZIP        \"Quoted\" text  ", -1, {{"Q.ZIP", {"Quoted\"", "text"}}}},
      // The name ends at the first byte not of a name; the offset does not
      // care where it ended.
      {"A-B!C#D.E+F  x", 13, {{"A-B!C#D.E", {"x"}}}},
      {"A-B!C#D.E+F  x", -1, {{"A-B!C#D.E", {"F", "x"}}}},
      {"VERYLONGNAME.ZIP text", 13, {{"VERYLONGNAME.ZIP", {"ZIP", "text"}}}},
      {"A.ZIP x", 0, {{"A.ZIP", {"A.ZIP", "x"}}}},
      {"_SHORT", 13, {{"_SHORT", {}}}},
      // The greedy \W+ stops at the last bar with white space after it.
      {"A.ZIP        one\r\n" + At(13, "| (c) 1994"), 13, {{"A.ZIP", {"one", "(c)", "1994"}}}},
      {"A.ZIP        one\r\n" + At(13, "| -- | more"), 13, {{"A.ZIP", {"one", "more"}}}},
      {"A.ZIP        one\r\n" + At(32, "|   two  three"), 13, {{"A.ZIP", {"one", "two", "three"}}}},
      {"A.ZIP        one\r\n  -| - dash", 13, {{"A.ZIP", {"one", "-", "dash"}}}},
      // No byte before the bar for \W+ to take: no continuation.
      {"A.ZIP        one\r\n|\ttab", 13, {{"A.ZIP", {"one"}}}},
      {"A.ZIP        one\r\n \t|\ttab", 13, {{"A.ZIP", {"one", "tab"}}}},
      {"A.ZIP        one\r\n" + At(13, "| ") + "\r\n" + At(13, "|"), 13, {{"A.ZIP", {"one"}}}},
      // Lines of neither form are ignored, and the entry goes on below them.
      {"A.ZIP        one\r\n" + At(13, "|no space") + "\r\n" + At(13, "|(c) no space") + "\r\n" +
           At(14, "plain") + "\r\n\r\n" + "-DASH.ZIP    x\r\n" + At(13, "| two"),
       13,
       {{"A.ZIP", {"one", "two"}}}},
      {At(13, "| above every entry") + "\r\nA.ZIP        one", 13, {{"A.ZIP", {"one"}}}},
  };
  for (const SynchronetCase& c : cases) {
    EXPECT_EQ(ImportSynchronet(c.listing, c.offset), c.entries)
        << "[" << c.listing << "] at " << c.offset;
  }
}

TEST(BoardImportTest, Mystic) {
  std::string hundred_lines = "MANY.ZIP      w1";
  std::vector<std::string> ninety_nine_words = {"w1"};
  for (int n = 2; n <= 100; ++n) {
    hundred_lines += "\r\n" + At(14, "w" + std::to_string(n));
    if (n <= 99) ninety_nine_words.push_back("w" + std::to_string(n));
  }
  const std::vector<std::string> fifty_words = WordsOf(kFifty);
  struct MysticCase {
    std::string listing;
    // Passed as `max_description_lines`. The case with 150 shows that a larger value still leaves
    // the ceiling at 99.
    int most_lines;
    Entries entries;
  };
  // The limit counts description lines, the entry's own included, and starts afresh with the next
  // entry. With 2, `A x` and `y` fill it and `z` is lost; when ` short` comes between, its empty
  // text uses up the second place and `y` is lost too. In the 51-byte case only the final `X`
  // goes, so the last word is still `123456789`.
  const MysticCase cases[] = {
      {"FILE.ZIP    desc  here  ", 99, {{"FILE.ZIP", {"desc", "here"}}}},
      // The first line is cut 50 bytes from its second word, the others 50
      // bytes from their first byte of text at or after byte 13.
      {"F " + kFifty, 99, {{"F", fifty_words}}},
      {"F " + kFifty + "X", 99, {{"F", fifty_words}}},
      {"F x\r\n" + At(17, kFifty + "X   "),
       99,
       {{"F", {"x", "0123456789", "123456789", "123456789", "123456789", "123456789"}}}},
      {"F x\r\n" + At(10, "lost") + "kept", 99, {{"F", {"x", "kept"}}}},
      {"README", 99, {{"README", {"README"}}}},
      {"README\r\n" + At(14, "more"), 99, {{"README", {"README", "more"}}}},
      {"A.ZIP one\r\nBARE.ZIP   \r\nB.ZIP two", 99, {{"A.ZIP", {"one"}}, {"BARE.ZIP", {}}, {"B.ZIP", {"two"}}}},
      {At(14, "above every entry") + "\r\nA.ZIP one", 99, {{"A.ZIP", {"one"}}}},
      {hundred_lines, 99, {{"MANY.ZIP", ninety_nine_words}}},
      {hundred_lines, 150, {{"MANY.ZIP", ninety_nine_words}}},
      // Blank lines take none of the lines an entry may have; a short
      // continuation with no text from byte 13 takes an empty one.
      {"A x\r\n\r\n        \r\n" + At(14, "y") + "\r\n" + At(14, "z"), 2, {{"A", {"x", "y"}}}},
      {"A x\r\n short\r\n" + At(14, "y"), 2, {{"A", {"x"}}}},
      {"A x\r\n" + At(14, "y") + "\r\nB z\r\n" + At(14, "w"),
       2,
       {{"A", {"x", "y"}}, {"B", {"z", "w"}}}},
  };
  for (const MysticCase& c : cases) {
    EXPECT_EQ(ImportMystic(c.listing, c.most_lines), c.entries)
        << "[" << c.listing << "] keeping " << c.most_lines;
  }
}

TEST(BoardImportTest, Enigma) {
  const std::string continued = At(32, "| ");
  // Ten lines, one of text and nine empty. Without its last CR LF, text appended to it lands on
  // the tenth line, the last one searched; with it, on the eleventh, where the same entry yields
  // nothing.
  const std::string ten_headers = " Header\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  // The cases hold both sides of each limit: a name of 12 bytes is taken and one of 13 is not, 14
  // spaces before the counter pass and 15 or a single one fail, and the counter needs a digit
  // inside and at least two spaces after it. A continuation with 30 or 32 spaces is skipped
  // without ending the entry. A stock phrase at the start of the description empties it and drops
  // its continuations too, but only in that exact case of letters.
  const Case cases[] = {
      {"TWELVEBY.ZIP  [0]  twelve", {{"TWELVEBY.ZIP", {"twelve"}}}},
      {"THIRTEEN.ZIPS  [0]  thirteen\r\nA.ZIP         [0]  a", {{"A.ZIP", {"a"}}}},
      {"THIRTEEN.ZIPS  [0]  thirteen", {}},
      {"EMPTY.ZIP     [0]  ", {{"EMPTY.ZIP", {}}}},
      {"EMPTY.ZIP     [0]\r\nA.ZIP         [0]  a", {{"A.ZIP", {"a"}}}},
      {"A.ZIP         [123]  many   digits ", {{"A.ZIP", {"many", "digits"}}}},
      {"A" + std::string(14, ' ') + "[0]  fourteen spaces", {{"A", {"fourteen", "spaces"}}}},
      {"A" + std::string(15, ' ') +
           "[0]  fifteen spaces\r\nB [0]  one space\r\n"
           "C  [] none\r\nD  [0] one space after\r\nE  [0]   three after",
       {{"E", {"three", "after"}}}},
      {"A.ZIP         [0]  one\r\n" + continued + "two\r\n" + At(31, "| 30") + "\r\n" +
           At(33, "| 32") + "\r\n" + At(32, "|none") + "\r\n" + continued + "three",
       {{"A.ZIP", {"one", "two", "three"}}}},
      {continued + "above every entry\r\nA.ZIP         [0]  one", {{"A.ZIP", {"one"}}}},
      {"A.ZIP         [0]  No description available\r\n" + continued + "more\r\n" +
           "B.ZIP         [0]  No description available for B\r\n" +
           "C.ZIP         [0]  No ID File Found For This Archive File.\r\n" +
           "D.ZIP         [0]  no description available\r\n" + continued + "kept",
       {{"A.ZIP", {}},
        {"B.ZIP", {}},
        {"C.ZIP", {}},
        {"D.ZIP", {"no", "description", "available", "kept"}}}},
      // The layout is looked for in the first ten lines only.
      {ten_headers.substr(0, ten_headers.size() - 2) + "A.ZIP         [0]  tenth",
       {{"A.ZIP", {"tenth"}}}},
      {ten_headers + "A.ZIP         [0]  eleventh", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImportEnigma(c.listing), c.entries) << "[" << c.listing << "]";
}

TEST(BoardImportTest, Maximus) {
  // `LONG.ZIP ` is 9 bytes, and 9 + 1015 = 1024, so the run of `a` ends exactly at the cut and
  // `bcdefg` are the six bytes that must vanish.
  const std::string long_line = "LONG.ZIP " + std::string(1015, 'a') + "bcdefg";
  ASSERT_EQ(long_line.size(), 1030u);
  struct MaximusCase {
    std::string listing;
    Entries entries;
    std::vector<std::string> comments;
  };
  // Flags are dropped only up to the first other word, so the `/x` after `desc` stays. A name of
  // 14 bytes is shown in 12, yet its description still starts after the full name. Comment lines
  // keep their trailing spaces, an empty line counts as one, and the cut at 1,024 bytes holds for
  // them too: one space and 1,023 bytes of the long line.
  const MaximusCase cases[] = {
      {"FILE.ZIP   /b /tt desc /x  here", {{"FILE.ZIP", {"desc", "/x", "here"}}}, {}},
      {"FILE.ZIP /only/flags", {{"FILE.ZIP", {}}}, {}},
      {"BARE.ZIP", {{"BARE.ZIP", {}}}, {}},
      {"ABCDEFGHIJ.ZIP fourteen", {{"ABCDEFGHIJ.Z", {"fourteen"}}}, {}},
      {long_line, {{"LONG.ZIP", {std::string(1015, 'a')}}}, {}},
      {" Header line  \r\n-----\r\n\r\nA.ZIP a\r\n\x01 ctrl\r\n\x7f del\r\n\xb3 box",
       {{"A.ZIP", {"a"}}},
       {" Header line  ", "-----", "", "\x01 ctrl", "\x7f del", "\xb3 box"}},
      {" " + long_line, {}, {" " + long_line.substr(0, 1023)}},
  };
  for (const MaximusCase& c : cases) {
    // Both readers get the same listing, so a line put on the wrong side shows up in one result or
    // the other.
    EXPECT_EQ(ImportMaximus(c.listing), c.entries) << "[" << c.listing << "]";
    EXPECT_EQ(MaximusCommentLines(c.listing), c.comments) << "[" << c.listing << "]";
  }
}

}  // namespace
}  // namespace corvenda::testing
