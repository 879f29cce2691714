/*
 * Checks that entries written by NewEntryWriter fit the listing they are meant for. The first test
 * adds one to each listing of the shared tables, reads the grown listing again and compares the
 * layout, the roles of the new lines and the words. The others compare exact lines, or the reason
 * for a refusal, with what is expected. All go through the local Write, which reads the layout
 * from the listing and builds a writer for it on each call, so no case depends on another.
 */
#include "layouts/new_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "layouts/columns.h"
#include "layouts/layout.h"
#include "layouts/layout_listings_testing.h"
#include "layouts/layout_testing.h"
#include "layouts/word_flow.h"

namespace corvenda {
namespace {

// The month, day and minute have one digit and the hour is past noon, so the leading zeros and the
// twelve-hour clock both show in the export's form: 03/05/2024 06:07 PM.
const FileTime kMarch5 = {2024, 3, 5, 18, 7};
// At 58 characters it cannot stand on one row of 50 columns. Its first word matters too: the
// exact-lines test finds the end of the name and fields by looking for Qmodem.
const std::string kDescription = "Qmodem Pro 4.5 for the board, with scripts and a host mode";
// More than three times 79 characters, so it needs several rows in any layout that flows its
// words.
const std::string kLongDescription =
    "Qmodem Pro 4.5, the terminal with scripts, a host mode and the Zmodem, Ymodem and Kermit "
    "transfers, for DOS 3.3 and later on any PC with 512K; shareware from Mustang Software, "
    "registered copies with a printed manual of 300 pages and support by voice and by BBS";

// The views point into the strings of `lines`, which must outlive them and stay unchanged.
std::vector<std::string_view> Views(const std::vector<std::string>& lines) { return {lines.begin(), lines.end()}; }

const LayoutCase& LayoutNamed(std::string_view what) {
  // Static, so that the table is built once and the reference returned stays valid after the call;
  // callers keep pointers and references to its lines.
  static const std::vector<LayoutCase> layouts = ListingsOfEachLayout();
  const auto found = std::find_if(layouts.begin(), layouts.end(), [&](const LayoutCase& c) { return c.what == what; });
  EXPECT_NE(found, layouts.end()) << what;
  return *found;
}

NewEntry Write(const std::vector<std::string>& listing, const NewFile& file, std::string_view description,
               int width) {
  // The views need to last only for this statement and the next, since the entry returned holds
  // strings of its own.
  const std::vector<std::string_view> views = Views(listing);
  return NewEntryWriter(views, ReadLayout(views), width).Write(file, description);
}

// The words of a description, in order.
std::vector<std::string_view> WordsIn(std::string_view text) {
  // AddWords is what the writer parts a description with, so both sides of a comparison are cut
  // into words by the same rule, whatever spaces or line breaks stood between them.
  Words words;
  AddWords(text, words);
  return words.list;
}

// Every layout of the shared tables, with entries added of each length:
// the listing with them reads as the same layout, the new lines as one
// entry with its fields and its continuation lines, its words all kept.
TEST(NewEntryWriterTest, WritesAnEntryThatTheListingReadsAsItsOwn) {
  std::vector<LayoutCase> layouts = ListingsOfEachLayout();
  for (LayoutCase& c : QuickBbsListings()) layouts.push_back(std::move(c));
  constexpr int kWidth = 79;
  for (const LayoutCase& c : layouts) {
    const Layout before = ReadLayout(Views(c.lines));
    for (const std::string& description : {std::string(), kDescription, kLongDescription}) {
      SCOPED_TRACE(std::string(c.what) + ", a description of " + std::to_string(description.size()) + " bytes");
      const NewEntry entry = Write(c.lines, {"NEWT.ZIP", 12345, kMarch5}, description, kWidth);
      ASSERT_EQ(entry.refusal, "");
      ASSERT_FALSE(entry.lines.empty());
      // The entry goes at the end, so the listing's lines keep their indexes and the first new
      // line is at c.lines.size().
      std::vector<std::string> lines = c.lines;
      lines.insert(lines.end(), entry.lines.begin(), entry.lines.end());
      const std::vector<std::string_view> views = Views(lines);
      const Layout after = ReadLayout(views);
      EXPECT_EQ(after.fields, before.fields);
      EXPECT_EQ(after.description_column, before.description_column);
      EXPECT_EQ(after.descriptions_below, before.descriptions_below);
      EXPECT_EQ(after.continuation.style, before.continuation.style);
      EXPECT_EQ(after.continuation.mark, before.continuation.mark);
      EXPECT_EQ(after.continuation.mark_column, before.continuation.mark_column);
      EXPECT_EQ(after.continuation.text_column, before.continuation.text_column);
      const std::size_t first = c.lines.size();
      EXPECT_EQ(after.lines[first].role, LineRole::kEntry);
      // A line can be read as an entry without the listing's fields, so the role alone would not
      // show that they were written where the listing has them. A layout without fields must read
      // none.
      EXPECT_EQ(after.lines[first].fields, !before.fields.empty());
      if (description.empty()) {
        EXPECT_EQ(entry.lines.size(), 1u);
        EXPECT_NE(entry.lines[0].back(), ' ');
        continue;
      }
      // The words of the line, then of its continuation lines.
      const bool one_space = before.continuation.style == ContinuationStyle::kOneSpace;
      // Where descriptions stand below, the text of the entry's line starts at its end, so this
      // gives no words and all of them must come from the lines below.
      std::vector<std::string_view> on_the_line = WordsIn(views[first].substr(after.lines[first].text));
      std::vector<std::string_view> below;
      for (std::size_t k = first + 1; k < views.size(); ++k) {
        if (before.continuation.style == ContinuationStyle::kNone) {
          // Lines of spaces up to the description column, which a listing
          // of no continuation lines reads as lines of its own.
          EXPECT_EQ(after.lines[k].role, LineRole::kOther) << k;
          EXPECT_EQ(ColumnOf(views[k], SkipSpaces(views[k], 0)), before.description_column) << k;
          for (const std::string_view word : WordsIn(views[k])) below.push_back(word);
        } else {
          EXPECT_EQ(after.lines[k].role, LineRole::kContinuation) << k;
          for (const std::string_view word : WordsIn(views[k].substr(after.lines[k].text))) below.push_back(word);
        }
      }
      const std::vector<std::string_view> words = WordsIn(description);
      // One-space layouts hold the description twice, short and long, so each copy must be whole.
      // In the others the line's words followed by those below must give the description once and
      // in order.
      if (one_space) {
        EXPECT_EQ(on_the_line, words);
        EXPECT_EQ(below, words);
      } else {
        on_the_line.insert(on_the_line.end(), below.begin(), below.end());
        EXPECT_EQ(on_the_line, words);
      }
      // Rows within the width, but for a line that holds all the words.
      const bool whole_line = before.quickbbs() || one_space;
      // Starting at 1 leaves out just the entry's line, so the one-space rows below it are still
      // held to the width.
      for (std::size_t k = whole_line ? 1 : 0; k < entry.lines.size(); ++k) {
        EXPECT_LE(LastColumn(entry.lines[k]), kWidth) << entry.lines[k];
      }
      if (before.quickbbs()) {
        EXPECT_EQ(entry.lines.size(), 1u);
      }
    }
  }
}

struct LinesCase {
  const char* layout;
  NewFile file;
  int width;
  std::vector<std::string> lines;
};

TEST(NewEntryWriterTest, WritesTheFieldsAndRowsInTheLayoutsOwnForm) {
  // 31 spaces put the mark at column 32 and its text at 34; 33 spaces put unmarked text at the
  // same column 34.
  const std::string marked(31, ' ');
  const std::string below(33, ' ');
  // The rows break before the word that would pass the width. In the marked case at width 50 the
  // first row ends at column 48 with "board," and "with" would end at 53; the second ends at 49
  // and "a" would end at 51. The field forms are the listing's too: 12345 bytes become 13K,
  // rounded up, and a counter is written as zero with the listing's number of digits.
  const LinesCase cases[] = {
      {"QuickBBS",
       {"NEWTL.ZIP", 1, kMarch5},
       50,
       {"NEWTL.ZIP    Qmodem Pro 4.5 for the board, with scripts and a host mode"}},
      {"QuickBBS",
       {"AVERYLONGFILENAME.TAR.GZ", 1, kMarch5},
       50,
       {"AVERYLONGFILENAME.TAR.GZ Qmodem Pro 4.5 for the board, with scripts and a host mode"}},
      {"counter, marked continuation",
       {"NEWTL.ZIP", 1, kMarch5},
       50,
       {"NEWTL.ZIP     [0]  Qmodem Pro 4.5 for the board,", marked + "| with scripts and",
        marked + "| a host mode"}},
      // No room for text within the width: the words on one row.
      {"counter, marked continuation",
       {"NEWTL.ZIP", 1, kMarch5},
       40,
       {"NEWTL.ZIP     [0]  Qmodem Pro 4.5 for the board, with scripts and a host mode"}},
      {"counter of two digits, tabs",
       {"NEWT.ZIP", 1, kMarch5},
       50,
       {"NEWT.ZIP   [00] Qmodem Pro 4.5 for the board, with", "\t\t  scripts and a host mode"}},
      {"size and date, spaces",
       {"NEWTL.ZIP", 1234567, kMarch5},
       50,
       {"NEWTL.ZIP      1234567  03-05-24  Qmodem Pro 4.5", std::string(34, ' ') + "for the board,",
        std::string(34, ' ') + "with scripts and", std::string(34, ' ') + "a host mode"}},
      {"date and one-space lines",
       {"NEWTL.ZIP", 1, kMarch5},
       50,
       {"NEWTL.ZIP     03/05/24 Qmodem Pro 4.5 for the board, with scripts and a host mode",
        " Qmodem Pro 4.5 for the board, with scripts and a", " host mode"}},
      {"size in kilobytes, long lower-case names",
       {"newtool.lha", 12345, kMarch5},
       50,
       {"newtool.lha         13K Qmodem Pro 4.5 for the", std::string(24, ' ') + "board, with scripts and a",
        std::string(24, ' ') + "host mode"}},
      {"continued: the rows of --lines",
       {"NEWTL.ZIP", 1, kMarch5},
       50,
       {"NEWTL.ZIP    Qmodem Pro 4.5 for the board, with", std::string(18, ' ') + "scripts and a host mode"}},
      {"export: fields after names of any length, descriptions below",
       {"NEWTOOL.ZIP", 20000, kMarch5},
       50,
       {"NEWTOOL.ZIP  03/05/2024 06:07 PM  20000 Bytes", below + "Qmodem Pro 4.5", below + "for the board,",
        below + "with scripts and", below + "a host mode"}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + ", " + std::string(c.file.name) + ", width " + std::to_string(c.width));
    const std::vector<std::string>& listing = LayoutNamed(c.layout).lines;
    EXPECT_EQ(Write(listing, c.file, kDescription, c.width).lines, c.lines);
    // Without a description: the first line up to its description.
    const std::string head(WithoutTrailingSpaces(std::string_view(c.lines[0]).substr(0, c.lines[0].find("Qmodem"))));
    const NewEntry bare = Write(listing, c.file, "", c.width);
    // In the export's case the first line holds no Qmodem, so find gives npos and the expected
    // head is that whole line.
    EXPECT_EQ(bare.lines, std::vector<std::string>{head});
    EXPECT_EQ(Write(listing, c.file, "   ", c.width).lines, bare.lines) << "blanks are no description";
  }
}

// Fields after the name with descriptions on the line: the description as
// many spaces after the fields as most entries have it.
TEST(NewEntryWriterTest, LeavesTheListingsOwnSpacesBetweenFieldsAfterTheNameAndTheDescription) {
  // Three spaces, because two is also what the writer falls back on and would not show that the
  // gap was learned.
  const std::vector<std::string> listing = Entries(5, [](int n) { return Exported(n) + "   2all v1.00"; });
  // The learned gap is used only for fields placed after the name; with fields at columns the
  // lines below would test something else.
  ASSERT_EQ(ReadLayout(Views(listing)).fields.front().place, FieldPlace::kAfterName);
  // The name and fields take 45 columns, so after three spaces the text starts at 49 and "board,"
  // ends at 77; "with" would end at 82, past 79. The second row starts at column 48 instead, since
  // its prefix comes from the layout and not from where this entry's fields end.
  EXPECT_EQ(Write(listing, {"NEWTOOL.ZIP", 20000, kMarch5}, kDescription, 79).lines,
            (std::vector<std::string>{"NEWTOOL.ZIP  03/05/2024 06:07 PM  20000 Bytes   Qmodem Pro 4.5 for the board,",
                                      std::string(47, ' ') + "with scripts and a host mode"}));
}

TEST(NewEntryWriterTest, RefusesANameItCannotWriteSoThatTheListingReadsIt) {
  const std::vector<std::string>& quickbbs = LayoutNamed("QuickBBS").lines;
  const std::vector<std::string>& counter = LayoutNamed("counter of two digits, tabs").lines;
  // A size ending at column 30 right after a date: a size of eight digits
  // would meet the date.
  const std::vector<std::string> date_size = Entries(5, [](int n) {
    // The date fills columns 15 to 22. A size of seven digits ending at 30 starts at 24 and leaves
    // one space; one of eight would start at 23, against the date.
    return At({{1, Name(n)}, {15, "06-14-93"}, {25, "41322" + std::to_string(n)}, {33, "Qmodem"}});
  });
  // An empty `refusal` marks a file that must be written, which pins the limit from its accepted
  // side.
  struct RefusalCase {
    const std::vector<std::string>* listing;
    NewFile file;
    std::string refusal;
  };
  // The literals after \x01 and \x7F are split because B is a hexadecimal digit and would join the
  // escape. The byte \x82 stands in two cases, refused with outside_cp437 set and written without
  // it: the caller's flag decides, not the byte.
  const RefusalCase cases[] = {
      {&quickbbs, {"MY FILE.ZIP", 1, kMarch5}, "the name holds a space"},
      {&quickbbs, {"A\tB.ZIP", 1, kMarch5}, "the name holds a control byte"},
      {&quickbbs, {"A\x01" "B.ZIP", 1, kMarch5}, "the name holds a control byte"},
      {&quickbbs, {"A\x7F" "B.ZIP", 1, kMarch5}, "the name holds a control byte"},
      {&quickbbs, {"CAF\x82.ZIP", 1, kMarch5, true}, "the name holds a character with no form in code page 437"},
      {&quickbbs, {"C:X.ZIP", 1, kMarch5}, "the listing would read no entry of that name"},
      {&quickbbs, {"A*B.ZIP", 1, kMarch5}, "the name holds a byte no DOS name holds"},
      {&quickbbs, {"A\\B.ZIP", 1, kMarch5}, "the name holds a byte no DOS name holds"},
      {&quickbbs, {"=====", 1, kMarch5}, "the listing would read no entry of that name"},
      {&quickbbs, {"CAF\x82.ZIP", 1, kMarch5}, ""},
      {&counter, {"NEWTOO.ZIP", 1, kMarch5}, ""},
      {&counter, {"NEWTOOL.ZIP", 1, kMarch5}, "the name is too long to leave the fields at their columns"},
      {&date_size, {"A.ZIP", 1234567, kMarch5}, ""},
      {&date_size, {"A.ZIP", 12345678, kMarch5}, "its size would not fit the listing's columns"},
  };
  for (const RefusalCase& c : cases) {
    const NewEntry entry = Write(*c.listing, c.file, kDescription, 79);
    EXPECT_EQ(entry.refusal, c.refusal) << c.file.name;
    // An entry has either lines or a refusal, so a refused file must leave no partly written line
    // behind.
    EXPECT_EQ(entry.lines.empty(), !c.refusal.empty()) << c.file.name;
  }
}

}  // namespace
}  // namespace corvenda
