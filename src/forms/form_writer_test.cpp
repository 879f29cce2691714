/*
 * Runs listings through the reader and then through the form writer, and compares the text, the
 * row count and the refusal with what is expected. One helper finds the layout of the whole
 * listing, gathers a line with its continuation lines and hands that group to the board's form or
 * to the unwrapping. The fixtures are built by column, so that the layout found is the one a case
 * needs. Three outcomes are kept apart: rows written, lines left out without a word, and entries
 * refused with a reason.
 */
#include "forms/form_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout_testing.h"

namespace corvenda {
namespace {

// No board: --unwrap.
constexpr std::optional<Board> kUnwrapped;
// Optionals like the empty one above, so that one field of a case can name a board or the
// unwrapping.
constexpr std::optional<Board> kSynchronet = Board::kSynchronet;
constexpr std::optional<Board> kMystic = Board::kMystic;
constexpr std::optional<Board> kEnigma = Board::kEnigma;
constexpr std::optional<Board> kMaximus = Board::kMaximus;

// What the form makes of the lines from `at` on: the line and the
// continuation lines the reader finds under it, in the layout it finds in
// all of `lines` (a form's own, however few its entries, as a run reads it).
FormedLines Write(std::optional<Board> board, const std::vector<std::string>& lines, std::size_t at,
                  int width, std::string_view line_end) {
  // The views point into `lines`, and the rows below into the views. What is returned owns its
  // text, so nothing dangles once these go out of scope.
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  // Kept in a variable of its own because the reader is given a pointer into it. Maximus has no
  // shape and the unwrapping no board: both read the listing without a hint.
  const std::optional<FormShape> shape = board ? ShapeOf(*board) : std::nullopt;
  const Layout layout = ReadLayout(views, shape ? &shape->layout : nullptr);
  std::size_t end = at + 1;
  while (end < views.size() && layout.lines[end].role == LineRole::kContinuation) ++end;
  // Both spans are cut at the same place and length: the writer takes readings[k] as what was
  // found of rows[k], and reads its role and the start of its text from it.
  const std::span<const std::string_view> rows(views.data() + at, end - at);
  const std::span<const LineReading> readings(layout.lines.data() + at, end - at);
  // The unwrapping takes neither width nor line end, since whatever it writes is one line.
  return board ? WriteInForm(*board, rows, readings, layout, width, line_end)
               : WriteUnwrapped(rows, readings, layout);
}

// `top`, then entries enough for the reader to find a counter layout with
// the description at column 20 and rows marked "|" at column 32.
std::vector<std::string> CounterListing(std::vector<std::string> top) {
  // Five entries of two lines each come after `top`, so the lines a case asks about keep their
  // indexes from 0.
  for (int n = 0; n < 5; ++n) {
    top.push_back(At({{1, "FILE" + std::to_string(n) + ".ZIP"}, {15, "[1]"}, {20, "a file"}}));
    top.push_back(At({{32, "| and more of it"}}));
  }
  return top;
}

// A date layout whose entries carry a long description on one-space lines.
std::vector<std::string> DateListing() {
  std::vector<std::string> lines;
  // The first line's short text is there to be dropped: under this layout the description is taken
  // from the one-space line alone, while the name and date before column 24 stay as the head of
  // the entry.
  for (int n = 0; n < 5; ++n) {
    lines.push_back(At({{1, "GOAT" + std::to_string(n) + ".ZIP"}, {15, "04/28/93"}, {24, "PCX pictures"}}));
    lines.push_back(" PCX pictures of a goat, 16 colours");
  }
  return lines;
}

// Two things tell the forms apart here: the description starts at column 12, and two spaces part
// its first words. Forms with rows flow the words anew from their own column with single spaces;
// Maximus and the unwrapping keep the line byte for byte, as the run lies well before column 60.
const std::string kGoat = At({{1, "GOAT.ZIP"}, {12, "PCX  pictures of a goat"}});
// The same description on one line and as a counter entry with a marked row.
const std::string kDoomLine =
    "DOOMV19.ZIP  DOOM v1.9 shareware, the whole first episode, with sound and music. Needs a 386.";
// The counter of 4 shows what becomes of fields: Synchronet and Mystic drop it, ENiGMA writes
// "[0]" in its place, Maximus and the unwrapping keep it.
const std::vector<std::string> kDoomCounter = CounterListing(
    {At({{1, "DOOMV19.ZIP"}, {15, "[4]"}, {20, "DOOM v1.9 shareware, the whole first episode,"}}),
     At({{32, "| with sound and music. Needs a 386."}})});
// The mark and the blanks before the second row's text are gone, and one space joins the two rows.
// No run of two spaces lies past column 60, so nothing else changes.
const std::string kDoomJoined =
    At({{1, "DOOMV19.ZIP"}, {15, "[4]"},
        {20, "DOOM v1.9 shareware, the whole first episode, with sound and music. Needs a 386."}});
// Synchronet's first row ends by column 71, Mystic's rows by 63, ENiGMA's
// by the width.
const std::vector<std::string> kDoomSynchronet = {
    At({{1, "DOOMV19.ZIP"}, {14, "DOOM v1.9 shareware, the whole first episode, with sound"}}),
    At({{13, "| and music. Needs a 386."}})};
// The first row's text is exactly 50 characters, columns 14 to 63, so "sound" must go to the next
// row. Synchronet's 58 leave room for "sound", which makes 56, but not for "and", which would make
// 60.
const std::vector<std::string> kDoomMystic = {
    At({{1, "DOOMV19.ZIP"}, {14, "DOOM v1.9 shareware, the whole first episode, with"}}),
    At({{14, "sound and music. Needs a 386."}})};
// With "and" the text is 60 characters, which from column 20 ends at column 79, the last one the
// width allows.
const std::vector<std::string> kDoomEnigma = {
    At({{1, "DOOMV19.ZIP"}, {15, "[0]"}, {20, "DOOM v1.9 shareware, the whole first episode, with sound and"}}),
    At({{32, "| music. Needs a 386."}})};

// One word that just fits what Mystic's import keeps of a row, and one that is a character too
// long.
const std::string kW50(50, 'w'), kW51(51, 'w');

// The line end goes between rows and not after the last, as in the text the writer returns. Empty
// text stands for "no row yet", so the first row must not be empty.
std::string Joined(const std::vector<std::string>& rows, std::string_view line_end) {
  std::string text;
  for (const std::string& row : rows) {
    if (!text.empty()) text += line_end;
    text += row;
  }
  return text;
}

// One group of lines and the rows it must become. The defaults suit an entry at the top of a
// listing, written 79 columns wide with CR LF between rows.
struct Case {
  const char* what;
  std::optional<Board> board;
  // The whole listing, since the layout is found from all of its lines; of these, the group that
  // starts at `at` is written.
  std::vector<std::string> lines;
  // The rows written; none for lines the form leaves out.
  std::vector<std::string> written;
  // An index counted from 0, not a line number. It must be that of an entry or another line, not
  // of a continuation line, which would be handed over without its entry.
  std::size_t at = 0;
  int width = 79;
  std::string_view line_end = "\r\n";
};

// Expects success or a silent omission. The empty refusal matters for omitted lines: a refused
// entry has no text and no rows either, so the reason alone tells the two apart.
void Check(const Case& c) {
  const FormedLines formed = Write(c.board, c.lines, c.at, c.width, c.line_end);
  // An empty list means no text at all, which differs from an empty string: the writer leaves its
  // optional unset for lines a form leaves out.
  const std::optional<std::string> text =
      c.written.empty() ? std::nullopt : std::optional<std::string>(Joined(c.written, c.line_end));
  EXPECT_EQ(formed.text, text) << c.what;
  EXPECT_EQ(formed.rows, c.written.size()) << c.what;
  EXPECT_EQ(formed.refusal, "") << c.what;
}

// Covers entries that each form can hold, up to its limits. In the case with a bar, "--" would
// pass Synchronet's 58 characters and so begin the second row. "-- |" followed by a space would
// then be taken into the mark, so the row begins at "sound" instead. "(and" may begin a row,
// because a letter comes before any bar.
TEST(FormWriterTest, WritesEachEntryInTheFormsRows) {
  // The two edge cases fix where padding begins. With 45 letters from column 14, the spaces stand
  // in columns 59 and 60 and both stay; those in 62 and 63 become one. With 46 letters they stand
  // in 60 and 61, so the run ends past column 60 and shrinks to one, though it starts before.
  const Case cases[] = {
      {"synchronet: a short entry re-flowed from column 14", kSynchronet, {kGoat},
       {"GOAT.ZIP     PCX pictures of a goat"}},
      {"mystic: a short entry", kMystic, {kGoat}, {"GOAT.ZIP     PCX pictures of a goat"}},
      {"enigma: a short entry behind a new file's counter", kEnigma, {kGoat},
       {At({{1, "GOAT.ZIP"}, {15, "[0]"}, {20, "PCX pictures of a goat"}})}},
      {"maximus: a short entry as it stands", kMaximus, {kGoat}, {kGoat}},
      {"unwrap: a short entry as it stands", kUnwrapped, {kGoat}, {kGoat}},

      {"synchronet: a long entry, fields left out", kSynchronet, kDoomCounter, kDoomSynchronet},
      {"mystic: a long entry", kMystic, kDoomCounter, kDoomMystic},
      {"enigma: a long entry", kEnigma, kDoomCounter, kDoomEnigma},
      {"maximus: a long entry joined, fields kept", kMaximus, kDoomCounter, {kDoomJoined}},
      {"unwrap: a long entry joined", kUnwrapped, kDoomCounter, {kDoomJoined}},
      {"synchronet: LF line ends, from a line of the QuickBBS layout", kSynchronet, {kDoomLine},
       kDoomSynchronet, 0, 79, "\n"},
      {"mystic: a lower width is taken", kMystic, {kDoomLine},
       {"DOOMV19.ZIP  DOOM v1.9 shareware, the", At({{14, "whole first episode, with"}}),
        At({{14, "sound and music. Needs a"}}), At({{14, "386."}})},
       0, 40},
      {"synchronet: a row may begin with a mark the import keeps", kSynchronet,
       {"DOOMV19.ZIP  DOOM v1.9 shareware, the whole first episode, with sound (and music). Needs a 386."},
       {At({{1, "DOOMV19.ZIP"}, {14, "DOOM v1.9 shareware, the whole first episode, with sound"}}),
        At({{13, "| (and music). Needs a 386."}})}},
      {"synchronet: a row that would begin with marks up to a bar begins a word earlier", kSynchronet,
       {"DOOMV19.ZIP  DOOM v1.9 shareware, the whole first episode, with sound -- | more."},
       {At({{1, "DOOMV19.ZIP"}, {14, "DOOM v1.9 shareware, the whole first episode, with"}}),
        At({{13, "| sound -- | more."}})}},
      {"synchronet: no description is the name and spaces", kSynchronet, {"EMPTY.ZIP"}, {"EMPTY.ZIP    "}},
      {"enigma: a text it shows as no description, as it stands", kEnigma,
       {At({{1, "NODESC.ZIP"}, {14, "No description available"}})},
       {At({{1, "NODESC.ZIP"}, {15, "[0]"}, {20, "No description available"}})}},
      {"enigma: the other", kEnigma, {At({{1, "NODESC.ZIP"}, {14, "No ID File Found For This Archive File."}})},
       {At({{1, "NODESC.ZIP"}, {15, "[0]"}, {20, "No ID File Found For This Archive File."}})}},

      {"synchronet: a name of 12 bytes", kSynchronet, {"LONGNAME.ZIP a name"}, {"LONGNAME.ZIP a name"}},
      {"enigma: a name of 12 bytes", kEnigma, {"LONGNAME.ZIP a name"},
       {At({{1, "LONGNAME.ZIP"}, {15, "[0]"}, {20, "a name"}})}},
      {"maximus: a name of 12 bytes", kMaximus, {"LONGNAME.ZIP a name"}, {"LONGNAME.ZIP a name"}},
      {"mystic: a name of 13 bytes", kMystic, {"LONGNAME1.ZIP a name"}, {"LONGNAME1.ZIP a name"}},
      {"unwrap: a name of 13 bytes", kUnwrapped, {"LONGNAME1.ZIP a name"}, {"LONGNAME1.ZIP a name"}},

      {"mystic: no description is the name and a space", kMystic, {"EMPTY.ZIP"}, {"EMPTY.ZIP "}},
      {"maximus: no description", kMaximus, {"EMPTY.ZIP"}, {"EMPTY.ZIP"}},
      {"unwrap: no description", kUnwrapped, {"EMPTY.ZIP"}, {"EMPTY.ZIP"}},
      // Among CR line ends a line ending in an LF would take the line end
      // after it into itself.
      {"unwrap: an LF at a description's end keeps a blank after it", kUnwrapped, {"A.ZIP        x\n  "},
       {"A.ZIP        x\n "}},
      {"synchronet: what enigma drops", kSynchronet, {At({{1, "NODESC.ZIP"}, {14, "No description available"}})},
       {At({{1, "NODESC.ZIP"}, {14, "No description available"}})}},
      {"mystic: a word of 50 characters on a row of its own", kMystic, {At({{1, "WIDE.ZIP"}, {14, "see " + kW50}})},
       {"WIDE.ZIP     see", At({{14, kW50}})}},
      {"synchronet: a first row up to column 71", kSynchronet,
       {At({{1, "WIDE.ZIP"}, {14, "see " + std::string(54, 'w') + " x"}})},
       {At({{1, "WIDE.ZIP"}, {14, "see " + std::string(54, 'w')}}), At({{13, "| x"}})}},
      {"synchronet: a word to column 72 on a row of its own, however long", kSynchronet,
       {At({{1, "WIDE.ZIP"}, {14, "see " + std::string(55, 'w')}})},
       {"WIDE.ZIP     see", At({{13, "| " + std::string(55, 'w')}})}},
      {"unwrap: a description starting with /", kUnwrapped, {At({{1, "FLAGS.ZIP"}, {14, "/b a file"}})},
       {At({{1, "FLAGS.ZIP"}, {14, "/b a file"}})}},

      {"unwrap: the padding goes, other runs of spaces stay", kUnwrapped,
       {At({{1, "PADDED.ZIP"}, {14, "two  spaces stay, padding goes"}, {94, "the rest"}})},
       {"PADDED.ZIP   two  spaces stay, padding goes the rest"}},
      {"maximus: the padding goes", kMaximus,
       {At({{1, "PADDED.ZIP"}, {14, "two  spaces stay, padding goes"}, {94, "the rest"}})},
       {"PADDED.ZIP   two  spaces stay, padding goes the rest"}},
      {"unwrap: two spaces up to column 60 stay, past it they go", kUnwrapped,
       {At({{1, "EDGE.ZIP"}, {14, std::string(45, 'a')}, {61, "b"}, {64, "c"}})},
       {At({{1, "EDGE.ZIP"}, {14, std::string(45, 'a')}, {61, "b c"}})}},
      {"unwrap: two spaces from column 60 go", kUnwrapped,
       {At({{1, "EDGE.ZIP"}, {14, std::string(46, 'a')}, {62, "b"}})},
       {At({{1, "EDGE.ZIP"}, {14, std::string(46, 'a')}, {61, "b"}})}},
      {"unwrap: the date layout's long description", kUnwrapped, DateListing(),
       {At({{1, "GOAT0.ZIP"}, {15, "04/28/93"}, {24, "PCX pictures of a goat, 16 colours"}})}},
      {"synchronet: the date layout's long description", kSynchronet, DateListing(),
       {At({{1, "GOAT0.ZIP"}, {14, "PCX pictures of a goat, 16 colours"}})}},
  };
  // The cases run in one thread, and the writer keeps buffers from entry to entry. A buffer that
  // was not cleared could therefore show up as an earlier case's words in a later one, so a
  // failure may depend on the order.
  for (const Case& c : cases) Check(c);
}

// An entry on one line that takes Mystic one row a word: each word fills the 50 characters from
// column 14 to 63, so no second word fits beside it. The number of words is thus the number of
// rows, and the space after the last word adds none.
std::string ManyRows(int words) {
  std::string text;
  for (int n = 0; n < words; ++n) text += kW50 + " ";
  return At({{1, "MANY.ZIP"}, {14, text}});
}

// An entry of one line and the exact reason expected. The wording is part of the check, so a
// changed message must be changed here too.
struct Refused {
  const char* what;
  std::optional<Board> board;
  std::string line;
  std::string refusal;
};

TEST(FormWriterTest, RefusesAnEntryTheImportCannotHoldWhole) {
  // Sizes lie one past each limit where there is one: 13 bytes of name against 12, a first word of
  // 59 against 58, and 13 + 1012 = 1025 bytes of line against 1024. The row of marks fails because
  // "box" is its only word with a letter: the text is too long for the first row, and any later
  // row would start with marks that lead to a bar and a space.
  const Refused cases[] = {
      {"synchronet: a name of 13 bytes", kSynchronet, "LONGNAME1.ZIP a name",
       "a name of 13 bytes, longer than synchronet's import reads"},
      {"enigma: a name of 13 bytes", kEnigma, "LONGNAME1.ZIP a name",
       "a name of 13 bytes, longer than enigma's import reads"},
      {"maximus: a name of 13 bytes", kMaximus, "LONGNAME1.ZIP a name",
       "a name of 13 bytes, longer than maximus's import reads"},
      {"synchronet: a name of another character", kSynchronet, At({{1, "GAME+1.ZIP"}, {14, "a game"}}),
       "a name that synchronet's import reads otherwise"},
      {"synchronet: a row of marks up to a bar, however early it begins", kSynchronet,
       At({{1, "BOX.ZIP"}, {14, "box -- | -- | -- | -- | -- | -- | -- | -- | -- | -- | -- | -- | -- | --"}}),
       "a row that synchronet's import would read with words missing"},
      {"synchronet: a first word longer than the summary", kSynchronet,
       At({{1, "WIDE.ZIP"}, {14, std::string(59, 'w')}}),
       "a first word of 59 characters, longer than the 58 of synchronet's summary"},
      {"enigma: no description", kEnigma, "EMPTY.ZIP", "no description, which enigma's import cannot take"},
      {"mystic: a word of 51 characters", kMystic, At({{1, "WIDE.ZIP"}, {14, "see " + kW51}}),
       "a word of 51 characters, longer than the 50 mystic's import keeps of a line"},
      {"mystic: 100 rows", kMystic, ManyRows(100),
       "100 description lines, more than the 99 mystic's import takes"},
      {"maximus: a description starting with /", kMaximus, At({{1, "FLAGS.ZIP"}, {14, "/b a file"}}),
       "a description starting with \"/\", which maximus's import takes for flags"},
      {"maximus: a line of 1,025 bytes", kMaximus, At({{1, "A.ZIP"}, {14, std::string(1012, 'y')}}),
       "a line of 1025 bytes, longer than maximus's import reads"},
      {"maximus: an LF inside a line", kMaximus, At({{1, "LF.ZIP"}, {14, "two\nlines"}}),
       "an LF inside a line, which maximus's import reads as a line end"},
  };
  for (const Refused& c : cases) {
    // The entry is a listing by itself, so its layout comes from this one line and, for a board
    // with rows, from the shape given as a hint.
    const FormedLines formed = Write(c.board, {c.line}, 0, 79, "\r\n");
    EXPECT_EQ(formed.text, std::nullopt) << c.what;
    EXPECT_EQ(formed.rows, 0u) << c.what;
    EXPECT_EQ(formed.refusal, c.refusal) << c.what;
  }
  // One row less than it takes.
  EXPECT_EQ(Write(Board::kMystic, {ManyRows(99)}, 0, 79, "\n").rows, 99u);
}

// A title before the first entry that carries the fields, and a rule.
TEST(FormWriterTest, LeavesOutOtherLinesButForMaximusComments) {
  const std::vector<std::string> listing = CounterListing({"Games from the CD-ROM", "-----------"});
  // The forms with rows return neither text nor refusal for these lines. Maximus puts a space
  // before the title, which makes it a comment, but leaves the rule alone because it already
  // begins with "-". The unwrapping passes the title through unchanged.
  const Case cases[] = {
      {"synchronet: a title", kSynchronet, listing, {}},
      {"mystic: a title", kMystic, listing, {}},
      {"enigma: a title", kEnigma, listing, {}},
      {"maximus: a title is a comment", kMaximus, listing, {" Games from the CD-ROM"}},
      {"unwrap: a title stays", kUnwrapped, listing, {"Games from the CD-ROM"}},
      {"synchronet: a rule", kSynchronet, listing, {}, 1},
      {"maximus: a rule is a comment as it stands", kMaximus, listing, {"-----------"}, 1},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace corvenda
