/*
 * Checks that a form learned from a listing writes new fields as that listing writes its own.
 * Texts are laid out as entry lines, ReadLayout finds the fields, LearnFieldForms learns a form
 * from the same lines and that layout, and FieldText writes a size or time with it. The first test
 * runs a table of listings of one field; the second takes three fields along with lines that must
 * teach nothing. A wrong number of fields or forms stops the test before they are indexed.
 */
#include "layouts/field_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"
#include "layouts/layout_listings_testing.h"
#include "layouts/layout_testing.h"

namespace corvenda {
namespace {

// A listing of one field: each text after its own entry's name, a size
// ending at column 24, the others starting at column 15, and a description
// after it.
std::vector<std::string> OneField(FieldKind kind, const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (std::size_t n = 0; n < texts.size(); ++n) {
    const std::string& text = texts[n];
    // A size is placed by its last column, so its start moves with its length: 413220, six
    // characters, starts at 25 - 6 = 19, and 11258 Bytes, eleven, at 14.
    const int column = kind == FieldKind::kSize ? 25 - static_cast<int>(text.size()) : 15;
    // The longest date, as 12/15/2010 06:34 PM, takes 19 characters, columns 15 to 33, so the
    // description at 37 stays clear of it.
    lines.push_back(At({{1, Name(static_cast<int>(n))}, {column, text}, {37, "a description"}}));
  }
  return lines;
}

// A file's size and time with the text its field must get; a size ignores the time, a date the
// size and a counter both.
struct Made {
  std::uint64_t size;
  FileTime time;
  std::string text;
};

struct FormCase {
  const char* what;
  FieldKind kind;
  // At least five, as kLeastEntries is the fewest entries that make a field; with fewer there
  // would be no form to learn.
  std::vector<std::string> texts;
  std::vector<Made> made;
};

// Hour 18 must come out as 06 PM, and the one-digit month, day and minute show the zeros put
// before them.
const FileTime kMarch5 = {2024, 3, 5, 18, 7};
// Hour 0 is 12 AM on a clock of 12 hours and 00 on one of 24.
const FileTime kMidnight = {1999, 12, 31, 0, 59};
const FileTime kNoon = {2000, 1, 2, 12, 0};

TEST(FieldFormsTest, WritesEachFieldAsTheListingWritesIt) {
  // The cases of several units show the choice and the rounding up. With 3,400 KB as the largest
  // count, 2,000,000 bytes make 1,954 KB, but 5,000,000 would make 4,883, so they become 5 MB.
  // Where 2000 bytes and 10 kb are the largest, 50000 bytes still make 49 kb, since that listing
  // has no larger unit.
  const FormCase cases[] = {
      {"counters of any width", FieldKind::kCounter, {"[0]", "[5]", "[12]", "[3]", "[120]"}, {{1, kMarch5, "[0]"}}},
      {"counters of two digits", FieldKind::kCounter, {"[00]", "[05]", "[12]", "[99]", "[10]"}, {{1, kMarch5, "[00]"}}},
      {"counters all two digits long", FieldKind::kCounter, {"[12]", "[34]", "[56]", "[78]", "[90]"},
       {{1, kMarch5, "[00]"}}},
      {"counters of three digits, one of one", FieldKind::kCounter, {"[000]", "[001]", "[5]", "[002]", "[010]"},
       {{1, kMarch5, "[000]"}}},
      {"sizes in bytes", FieldKind::kSize, {"413220", "1024", "512", "77", "1000000"},
       {{1234567, kMarch5, "1234567"}, {0, kMarch5, "0"}}},
      {"sizes with commas", FieldKind::kSize, {"413,220", "1,024", "512", "77", "1,000,000"},
       {{1234567, kMarch5, "1,234,567"}, {999, kMarch5, "999"}, {1000, kMarch5, "1,000"}}},
      {"sizes mostly with commas", FieldKind::kSize, {"413,220", "1024", "5,120", "77", "1,000,000"},
       {{1234567, kMarch5, "1,234,567"}}},
      {"sizes mostly without", FieldKind::kSize, {"413220", "1024", "5,120", "77", "1000000"},
       {{1234567, kMarch5, "1234567"}}},
      {"kilobytes, rounded up", FieldKind::kSize, {"28K", "1K", "310K", "5K", "99K"},
       {{0, kMarch5, "0K"}, {1, kMarch5, "1K"}, {1024, kMarch5, "1K"}, {1025, kMarch5, "2K"},
        {5'000'000, kMarch5, "4883K"}}},
      {"kilobytes with a small k", FieldKind::kSize, {"28k", "1k", "310K", "5k", "99k"}, {{1, kMarch5, "1k"}}},
      {"bytes of the exports", FieldKind::kSize, {"11258 Bytes", "600 Bytes", "1577 Bytes", "2554 Bytes", "35 Bytes"},
       {{20000, kMarch5, "20000 Bytes"}, {0, kMarch5, "0 Bytes"}}},
      {"kilobytes and megabytes of the exports, with commas", FieldKind::kSize,
       {"3,400 KB", "12 KB", "1,000 KB", "5 MB", "700 KB"},
       {{2'000'000, kMarch5, "1,954 KB"}, {5'000'000, kMarch5, "5 MB"}, {1, kMarch5, "1 KB"}}},
      {"units in small letters", FieldKind::kSize, {"100 bytes", "2000 bytes", "5 kb", "10 kb", "7 kb"},
       {{1500, kMarch5, "1500 bytes"}, {3000, kMarch5, "3 kb"}, {50000, kMarch5, "49 kb"}}},
      {"MM-DD-YY", FieldKind::kDate, {"06-14-93", "01-01-95", "12-31-99", "07-04-94", "02-28-96"},
       {{1, kMarch5, "03-05-24"}, {1, kMidnight, "12-31-99"}}},
      {"MM/DD/YY", FieldKind::kDate, {"06/14/93", "01/01/95", "12/31/99", "07/04/94", "02/28/96"},
       {{1, kMarch5, "03/05/24"}}},
      {"MM-DD-YYYY", FieldKind::kDate, {"06-14-1993", "01-01-1995", "12-31-1999", "07-04-1994", "02-28-1996"},
       {{1, kMarch5, "03-05-2024"}}},
      {"DD.MM.YY", FieldKind::kDate, {"14.06.93", "01.01.95", "31.12.99", "04.07.94", "28.02.96"},
       {{1, kMarch5, "05.03.24"}}},
      {"DD-Mon-YY", FieldKind::kDate, {"14-Jun-93", "01-Jan-95", "31-Dec-99", "04-Jul-94", "28-Feb-96"},
       {{1, kMarch5, "05-Mar-24"}}},
      {"DD-MON-YY", FieldKind::kDate, {"14-JUN-93", "01-JAN-95", "31-DEC-99", "04-JUL-94", "28-FEB-96"},
       {{1, kMarch5, "05-MAR-24"}}},
      {"DD-mon-YY", FieldKind::kDate, {"14-jun-93", "01-jan-95", "31-dec-99", "04-jul-94", "28-feb-96"},
       {{1, kMarch5, "05-mar-24"}}},
      {"MM/DD/YYYY", FieldKind::kDate, {"12/15/2010", "01/01/2011", "06/30/2012", "07/04/2009", "02/28/2008"},
       {{1, kMarch5, "03/05/2024"}}},
      {"a time of 24 hours", FieldKind::kDate,
       {"12/15/2010 06:34", "01/01/2011 23:59", "06/30/2012 00:00", "07/04/2009 12:00", "02/28/2008 13:01"},
       {{1, kMarch5, "03/05/2024 18:07"}, {1, kMidnight, "12/31/1999 00:59"}}},
      {"a time of 12 hours", FieldKind::kDate,
       {"12/15/2010 06:34 PM", "01/01/2011 11:59 AM", "06/30/2012 12:00 PM", "07/04/2009 12:00 AM",
        "02/28/2008 01:01 PM"},
       {{1, kMarch5, "03/05/2024 06:07 PM"}, {1, kMidnight, "12/31/1999 12:59 AM"},
        {1, kNoon, "01/02/2000 12:00 PM"}}},
      {"am and pm in small letters", FieldKind::kDate,
       {"12/15/2010 06:34 pm", "01/01/2011 11:59 am", "06/30/2012 12:00 pm", "07/04/2009 12:00 am",
        "02/28/2008 01:01 pm"},
       {{1, kMarch5, "03/05/2024 06:07 pm"}}},
      {"dates of two forms: the one most entries use", FieldKind::kDate,
       {"06/14/93", "01-01-95", "12-31-99", "07/04/94", "02-28-96"}, {{1, kMarch5, "03-05-24"}}},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> lines = OneField(c.kind, c.texts);
    // The views point into the strings of lines, which must stay unchanged while the views are
    // used.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    const Layout layout = ReadLayout(views);
    ASSERT_EQ(layout.fields.size(), 1u);
    ASSERT_EQ(layout.fields[0].kind, c.kind);
    const std::vector<FieldForm> forms = LearnFieldForms(views, layout);
    ASSERT_EQ(forms.size(), 1u);
    for (const Made& made : c.made) EXPECT_EQ(FieldText(forms[0], made.size, made.time), made.text);
  }
}

// Each field of a listing of several has its own form; an entry without
// the listing's fields, or a title before the first entry, shows none.
TEST(FieldFormsTest, LearnsEachFieldFromTheEntriesThatCarryThem) {
  // The date is of another style than the entries' and the number has a comma, so a form learned
  // from this line would show in the texts below.
  std::vector<std::string> lines = {"06-14-93 the date of this list, 1,234 files"};
  for (int n = 0; n < 9; ++n) {
    lines.push_back(At({{1, Name(n)}, {12, "[0" + std::to_string(n) + "]"}, {17, std::to_string(100 + n) + "K"},
                        {23, "14-Jun-9" + std::to_string(n)}, {33, "a description"}}));
  }
  // The size and date here read as two fields where the listing has three, so Carries refuses the
  // line. Nine of ten entries still carry the fields, just what MostOf asks: 9 * 10 >= 10 * 9.
  lines.push_back(At({{1, Name(9)}, {14, "1,234 06/14/93 without the fields"}}));
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  const Layout layout = ReadLayout(views);
  ASSERT_EQ(layout.fields.size(), 3u);
  const std::vector<FieldForm> forms = LearnFieldForms(views, layout);
  ASSERT_EQ(forms.size(), 3u);
  std::vector<std::string> texts;
  // 2048 bytes are exactly two kilobytes, so rounding up adds nothing.
  for (const FieldForm& form : forms) texts.push_back(FieldText(form, 2048, kMarch5));
  EXPECT_EQ(texts, (std::vector<std::string>{"[00]", "2K", "05-Mar-24"}));
}

}  // namespace
}  // namespace corvenda
