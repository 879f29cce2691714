/*
 * Checks how the words after a name are read as fields, and that the cheap look of MayCarryFields
 * misses none that the full reader finds. The word tests give FieldWordsOf single lines and
 * compare kinds, columns and texts. For whole listings, known and random, ReadLayout and Carries
 * first settle whether enough early entries carry fields, and MayCarryFields must then say yes.
 * Small listings with rule lines, several line ends and names of unequal length pin its limits,
 * including when it must say no.
 */
#include "layouts/fields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layouts/layout.h"
#include "layouts/layout_listings_testing.h"
#include "layouts/layout_testing.h"

namespace corvenda {
namespace {

std::vector<Field> FieldsOf(std::string_view line) {
  std::vector<Field> fields;
  for (const FieldWord& word : FieldWordsOf(line)) fields.push_back(word.field);
  return fields;
}

constexpr Field Counter(int column) { return {FieldKind::kCounter, column}; }
constexpr Field Size(int last_column) { return {FieldKind::kSize, last_column}; }
constexpr Field Date(int column) { return {FieldKind::kDate, column}; }

// A word at column 8 gives 8 for a counter or date, but a size gives its last column: 413220 gives
// 8 + 6 - 1 = 13. 06.14.93 is no field, as dots put the day first and leave 14 as the month.
TEST(FieldWordsOfTest, ReadsTheWordsAfterTheNameThatAreFields) {
  struct Case {
    std::string word;
    std::vector<Field> fields;
  };
  // Each word at column 8, a description after it.
  const Case cases[] = {
      {"[0]", {Counter(8)}},        {"[123]", {Counter(8)}},     {"[]", {}},
      {"[1a]", {}},                 {"413220", {Size(13)}},      {"1,234", {Size(12)}},
      {"12,345,678", {Size(17)}},   {"28K", {Size(10)}},         {"28k", {Size(10)}},
      {"1,23", {}},                 {",123", {}},                {"1234,567", {}},
      {"1,2345", {}},               {"K", {}},                   {"06-14-93", {Date(8)}},
      {"06/14/93", {Date(8)}},      {"06-14-1993", {Date(8)}},   {"14.06.93", {Date(8)}},
      {"14-Jun-93", {Date(8)}},     {"14-JUN-93", {Date(8)}},    {"13-01-93", {}},
      {"00-10-93", {}},             {"06-32-93", {}},            {"06.14.93", {}},
      {"06-14/93", {}},             {"32-Jun-93", {}},           {"14-Jux-93", {}},
      {"6-14-93", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldsOf(At({{1, "F.ZIP"}, {8, c.word}, {20, "a description"}})), c.fields) << c.word;
  }
  // For as long as the words are fields.
  EXPECT_EQ(FieldsOf(At({{1, "F.ZIP"}, {8, "[4]"}, {12, "1,234"}, {18, "06-14-93"}, {27, "word 12K"}})),
            (std::vector<Field>{Counter(8), Size(16), Date(18)}));
}

// Whether the reader finds fields that at least 5 of the first 50 named
// lines carry: where MayCarryFields must not miss them.
bool FieldsInFirstLines(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  const Layout layout = ReadLayout(views);
  if (layout.fields.empty()) return false;
  int named = 0, carrying = 0;
  for (const std::string& line : lines) {
    if (!StartsWithName(line)) continue;
    // Counted before the check, so the fiftieth named line is still looked at and the next one
    // ends the loop.
    if (++named > 50) break;
    if (Carries(FieldWordsOf(line), layout.fields)) ++carrying;
  }
  return carrying >= kLeastEntries;
}

// A line of pieces, each starting at its column.
std::string Placed(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    // Columns count from 1, so a piece at column 8 needs 7 bytes before it. A line already longer
    // is cut to that length, so pieces must come in order of column.
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

// Makes listings from a generator that the caller owns and that runs on from one object to the
// next, so their shapes vary. Lines first draws the columns, date form and continuation form, then
// fills in entries that share them.
class RandomListing {
 public:
  explicit RandomListing(std::mt19937& random) : random_(random) {}

  // A listing of fields of one to three kinds at random columns, a name
  // column of its own, titles, blank lines, continuation lines, and now
  // and then an entry without the fields, or without them and a
  // description.
  std::vector<std::string> Lines() {
    const int name_width = 9 + Pick(12);
    int column = name_width + 1 + Pick(3);
    kinds_.clear();
    for (int n = 1 + Pick(3); n > 0; --n) {
      const auto kind = static_cast<FieldKind>(Pick(3));
      // Room for the longest counter, as [999], and the longest date, MM-DD-YYYY; a size is set
      // against the right edge of its nine.
      const int width = kind == FieldKind::kCounter ? 5 : kind == FieldKind::kSize ? 9 : 10;
      kinds_.push_back({kind, column, width});
      column += width + 1 + Pick(3);
    }
    const int description_column = column;
    date_form_ = Pick(5);
    const int continuation = Pick(5);
    // Pick(10) is below 10 in every case, so two listings in three have fields in all entries. In
    // the third about half carry them, mostly too few for the nine in ten that make a listing's
    // fields.
    const int carrying_in_ten = Pick(3) == 0 ? 5 : 10;
    std::vector<std::string> lines;
    // One listing in ten starts with 40 to 54 titles. Those with words start at column 1 and count
    // as named lines, so they use up much of the fifty that are looked at.
    for (int n = Pick(10) == 0 ? 40 + Pick(15) : Pick(4); n > 0; --n) lines.push_back(Title());
    for (int n = Pick(40); n > 0; --n) {
      std::vector<std::pair<int, std::string>> pieces = {{1, Word(1 + Pick(name_width - 1))}};
      const bool carries = Pick(10) < carrying_in_ten;
      if (carries) {
        for (const Kind& kind : kinds_) {
          const std::string value = Value(kind.kind);
          const int size = static_cast<int>(value.size());
          // The end is fixed at column + width - 1: a size of six characters in a slot at column
          // 20 starts at 23 and ends at 28.
          pieces.push_back({kind.kind == FieldKind::kSize ? kind.column + kind.width - size : kind.column, value});
        }
      }
      if (carries || Pick(6) != 0) pieces.push_back({carries ? description_column : name_width + 1, Words()});
      lines.push_back(Placed(pieces));
      if (Pick(3) == 0) lines.push_back(Continuation(continuation, description_column));
      if (Pick(8) == 0) lines.push_back("");
    }
    return lines;
  }

 private:
  struct Kind {
    FieldKind kind;
    int column;
    int width;
  };

  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  // Letters alone, so no word of a title or description can read as a field, which starts with a
  // digit or a bracket.
  std::string Word(int size) {
    std::string word;
    while (static_cast<int>(word.size()) < size) word += static_cast<char>('A' + Pick(26));
    return word;
  }

  std::string Words() {
    std::string words = Word(1 + Pick(8));
    for (int n = Pick(8); n > 0; --n) words += " " + Word(1 + Pick(8));
    return words;
  }

  std::string Title() { return Pick(3) == 0 ? "" : Words(); }

  std::string Digits(int count) {
    std::string digits;
    while (static_cast<int>(digits.size()) < count) digits += static_cast<char>('0' + Pick(10));
    return digits;
  }

  std::string TwoDigits(int from, int to) {
    const int value = from + Pick(to - from + 1);
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
  }

  std::string Value(FieldKind kind) {
    switch (kind) {
      case FieldKind::kCounter: return "[" + Digits(1 + Pick(3)) + "]";
      case FieldKind::kSize:
        switch (Pick(3)) {
          case 0: return Digits(1 + Pick(7));
          // One to three digits, then one or two groups of three, as 12,345 or 1,234,567, which
          // IsSize takes.
          case 1: return Digits(1 + Pick(3)) + "," + Digits(3) + (Pick(2) == 0 ? "," + Digits(3) : "");
          default: return Digits(1 + Pick(4)) + "K";
        }
      case FieldKind::kDate: break;
    }
    // Days stop at 28, which each month has, so the date is valid whatever month is drawn.
    const std::string month = TwoDigits(1, 12), day = TwoDigits(1, 28), year = TwoDigits(80, 99);
    switch (date_form_) {
      case 0: return month + "-" + day + "-" + year;
      case 1: return month + "/" + day + "/" + year;
      case 2: return month + "-" + day + "-19" + year;
      case 3: return day + "." + month + "." + year;
      default: return day + "-Mar-" + year;
    }
  }

  // Every form starts with a space or a tab, so StartsWithName takes no continuation line for an
  // entry.
  std::string Continuation(int form, int description_column) {
    switch (form) {
      case 0: return std::string(static_cast<std::size_t>(description_column - 1), ' ') + Words();
      case 1: return Placed({{description_column - 2, "| " + Words()}});
      case 2: return "\t\t  " + Words();
      case 3: return " " + Words();
      default: return "   a few spaces " + Words();
    }
  }

  std::mt19937& random_;
  std::vector<Kind> kinds_;
  int date_form_ = 0;
};

// MayCarryFields lets a run look for the fields of a listing only when it
// may have them; where the reader finds fields in its first lines, it
// must say so, whatever its line ends.
TEST(MayCarryFieldsTest, NeverMissesTheFieldsTheReaderFinds) {
  std::vector<std::vector<std::string>> listings;
  for (const LayoutCase& c : ListingsOfEachLayout()) listings.push_back(c.lines);
  for (const LayoutCase& c : QuickBbsListings()) listings.push_back(c.lines);
  std::mt19937 random(1994);
  for (int round = 0; round < 4000; ++round) listings.push_back(RandomListing(random).Lines());
  int with_fields = 0;
  for (std::size_t k = 0; k < listings.size(); ++k) {
    // Five early entries with the same fields share their first one, which MayCarryFields counts
    // both at its column and after the name, so one of the two counts must reach five. Other
    // listings are passed over, since a yes for them would be no miss.
    if (!FieldsInFirstLines(listings[k])) continue;
    ++with_fields;
    for (const std::string_view line_end : {"\r\n", "\n"}) {
      EXPECT_TRUE(MayCarryFields(Bytes(listings[k], line_end))) << k << (line_end.size() == 1 ? " LF" : " CR LF");
    }
  }
  // Guards against a test that skips nearly all listings and so passes without looking.
  EXPECT_GT(with_fields, 1000) << "most listings have fields";
}

// Where a line's end is its CR LF: fields that end their lines, and rule
// lines before the entries, which name nothing.
TEST(MayCarryFieldsTest, ReadsLinesToTheirCr) {
  std::vector<std::string> bare;
  // The counter ends the line: were a CR left on it, the word would no longer end in its bracket
  // and would read as no field.
  for (int n = 0; n < 5; ++n) bare.push_back(At({{1, "F" + std::to_string(n) + ".ZIP"}, {15, "[1]"}}));
  // Were rules counted as named lines, 46 of them would leave room for four entries in the first
  // fifty, one short of kLeastEntries.
  std::vector<std::string> ruled(46, "----------");
  for (int n = 0; n < 5; ++n) ruled.push_back(At({{1, "F" + std::to_string(n) + ".ZIP"}, {15, "[1]"}, {20, "a file"}}));
  for (const std::vector<std::string>& lines : {bare, ruled}) {
    ASSERT_TRUE(FieldsInFirstLines(lines));
    for (const std::string_view line_end : {"\r\n", "\n", "\r"}) {
      EXPECT_TRUE(MayCarryFields(Bytes(lines, line_end))) << lines.size() << " lines, " << line_end.size();
    }
  }
}

// The fields read after a name, each as its kind and its words.
using Read = std::vector<std::pair<std::string, std::string>>;

std::string KindOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::kCounter: return "counter";
    case FieldKind::kSize: return "size";
    case FieldKind::kDate: return "date";
  }
  return {};
}

Read ReadAfterName(const std::string& line) {
  Read read;
  std::size_t from = line.find(' ');
  for (const FieldWord& word : FieldWordsOf(line)) {
    // A FieldWord tells where it ends but not where it starts, so the start is the first byte from
    // the previous end on that is no space. After 2all.zip and two spaces, [12] is found from 8 at
    // 10 and ends at 14.
    const std::size_t start = line.find_first_not_of(' ', from);
    read.emplace_back(KindOf(word.field.kind), line.substr(start, word.end - start));
    from = word.end;
  }
  return read;
}

const std::string kCounter = "counter", kSize = "size", kDate = "date";

TEST(FieldWordsTest, ReadsEachFieldAsOneWhateverItsWords) {
  // A near miss keeps what was read before the word that fails: in 12/15/2010 06:34 PMs the field
  // ends after the time. A second space breaks a field likewise. 340K Bytes takes no unit, since a
  // unit must follow a digit, and 12-15-2010 takes no time, which belongs to MM/DD/YYYY.
  const std::pair<const char*, Read> cases[] = {
      // The words of one field each.
      {"[12]  12,345  06-14-93 x", {{kCounter, "[12]"}, {kSize, "12,345"}, {kDate, "06-14-93"}}},
      {"340K 28-Apr-93 04/28/93 28.04.93",
       {{kSize, "340K"}, {kDate, "28-Apr-93"}, {kDate, "04/28/93"}, {kDate, "28.04.93"}}},
      {"12-15-2010 06:34 PM", {{kDate, "12-15-2010"}}},
      {"04/28/93 06:34 PM", {{kDate, "04/28/93"}}},
      // The fields of several words that exports carry.
      {"12/15/2010 06:34 PM  11258 Bytes",
       {{kDate, "12/15/2010 06:34 PM"}, {kSize, "11258 Bytes"}}},
      {"12/15/2010 23:59 rest", {{kDate, "12/15/2010 23:59"}}},
      {"12/15/2010  340 KB", {{kDate, "12/15/2010"}, {kSize, "340 KB"}}},
      {"01/31/1999 12:00 am 7 mb", {{kDate, "01/31/1999 12:00 am"}, {kSize, "7 mb"}}},
      {"12,345 BYTES  1 kB", {{kSize, "12,345 BYTES"}, {kSize, "1 kB"}}},
      // Near misses: what reads as no field, or as a shorter one.
      {"13/45/2010 06:34 PM", {}},
      {"12/32/2010", {}},
      {"12/15/2010 25:00", {{kDate, "12/15/2010"}}},
      {"12/15/2010 06:60 PM", {{kDate, "12/15/2010"}}},
      {"12/15/2010 06:34PM", {{kDate, "12/15/2010"}}},
      {"12/15/2010  06:34 PM", {{kDate, "12/15/2010"}}},
      {"12/15/2010 PM", {{kDate, "12/15/2010"}}},
      {"12/15/2010 06:34 PMs", {{kDate, "12/15/2010 06:34"}}},
      {"06:34 PM", {}},
      {"Bytes", {}},
      {"11258  Bytes", {{kSize, "11258"}}},
      {"11258 Bytesize", {{kSize, "11258"}}},
      {"340K Bytes", {{kSize, "340K"}}},
      {"12,34 Bytes", {}},
  };
  for (const auto& [after_name, fields] : cases) {
    EXPECT_EQ(ReadAfterName(std::string("2all.zip  ") + after_name), fields) << after_name;
  }
}

// A size stands by its last column, its unit's; a date by its first.
TEST(FieldWordsTest, PlacesASizeByItsUnitsLastColumn) {
  const std::vector<FieldWord> words = FieldWordsOf("2all.zip  12/15/2010 06:34 PM  11258 Bytes");
  ASSERT_EQ(words.size(), 2u);
  // The name takes columns 1 to 8 and two spaces follow, so the date starts at 11; its 19
  // characters end at 29, and the size takes 32 to 42.
  EXPECT_EQ(words[0].field, (Field{FieldKind::kDate, 11}));
  EXPECT_EQ(words[1].field, (Field{FieldKind::kSize, 42}));
  // An offset from 0 to just past the last byte, which on a line without tabs equals the last
  // column.
  EXPECT_EQ(words[1].end, 42u);
}

// The cheap look that --check takes before it reads a layout.
TEST(FieldWordsTest, MayCarryFieldsAtTheirColumnsOrAfterTheName) {
  // Lengths of 8, 12, 5, 11 and 11 put an exported date at columns 11, 15, 8, 14 and 14. No column
  // has five, so the yes for five exported entries rests on the place after the name, 2 for all.
  static const char* const kNames[] = {"2all.zip", "4btmutil.zip", "a.zip", "MTR200B.ZIP",
                                       "xset421.zip"};
  using Entry = std::string (*)(const std::string& name);
  const auto listing = [](int count, Entry entry) {
    std::string bytes;
    for (int n = 0; n < count; ++n) {
      bytes += entry(kNames[n % 5]) + "\r\n" + std::string(33, ' ') + "more\r\n";
    }
    return bytes;
  };
  const Entry exported = [](const std::string& name) {
    return name + "  12/15/2010 06:34 PM  11258 Bytes";
  };
  // The reverse: the counter stands at column 15 in all entries, while its distance from the name
  // varies.
  const Entry counted = [](const std::string& name) {
    return At({{1, name}, {15, "[4]"}, {20, "DOOM"}});
  };
  // The digit of 3D passes the look at the first byte, but the word is no field, so nothing is
  // counted.
  const Entry described = [](const std::string& name) {
    return At({{1, name}, {14, "3D shooter, 1994"}});
  };
  const Entry lettered = [](const std::string& name) {
    return At({{1, name}, {14, "Bytes and more"}});
  };
  // Four exported entries are one short of kLeastEntries, and fifty lettered ones fill the whole
  // look without a field.
  const std::pair<std::string, bool> cases[] = {
      {listing(5, exported), true},   {listing(4, exported), false}, {listing(5, counted), true},
      {listing(5, described), false}, {listing(50, lettered), false},
  };
  for (const auto& [bytes, may] : cases) {
    EXPECT_EQ(MayCarryFields(bytes), may) << bytes.substr(0, 60);
  }
}

}  // namespace
}  // namespace corvenda
