#include "layouts/entry_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout_testing.h"

namespace corvenda {

inline void PrintTo(const FileEntry& entry, std::ostream* out) { *out << entry.name << " at line " << entry.line; }

namespace {

TEST(EntryNamesTest, ComparesNamesAsDosDoes) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  const Case cases[] = {
      {"readme.txt", "README.TXT", true},
      {"ReadMe.Txt", "rEADmE.tXT", true},
      {"A.ZIP", "A.ZIP", true},
      // Only ASCII letters fold: not the code page's, not other bytes.
      {"\x82T\x82.ZIP", "\x90T\x90.ZIP", false},
      {"\x82.ZIP", "\x82.zip", true},
      {"[A].ZIP", "{A}.ZIP", false},
      {"A_B.ZIP", "A\x7F" "B.ZIP", false},
      // Whole names: a long name is no 8.3 one cut short, nor a prefix.
      {"LONGFILENAME.ZIP", "LONGFILE.ZIP", false},
      {"longfilename.tar.gz", "LONGFILENAME.TAR.GZ", true},
      {"A.ZIP", "A.ZIP.", false},
      {"A.ZIP", "A.ZI", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFileName(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(FileNameKey(c.a) == FileNameKey(c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(NameIndex(std::vector<std::string_view>{c.a}).Has(c.b), c.same) << c.a << " " << c.b;
  }
}

TEST(EntryNamesTest, OrdersNamesByteByByteWithLettersInOneCase) {
  // Each before the next.
  const std::vector<std::string_view> order = {
      "!README", "0.ZIP", "A.ZIP", "a.zip2", "AB.ZIP", "ab_c.zip", "B.ZIP", "Z.ZIP", "[X].ZIP",
      "_X.ZIP", "\x80.ZIP", "\xE1.ZIP"};
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    EXPECT_TRUE(NameBefore(order[k], order[k + 1])) << order[k] << " " << order[k + 1];
    EXPECT_FALSE(NameBefore(order[k + 1], order[k])) << order[k + 1] << " " << order[k];
  }
  EXPECT_FALSE(NameBefore("a.zip", "A.ZIP"));
  EXPECT_FALSE(NameBefore("A.ZIP", "a.zip"));
}

// A QuickBBS listing with titles at column 1, an indented line, and
// entries whose names differ from their files' in case only.
TEST(EntryNamesTest, MatchesAListingWithItsDirectory) {
  const std::vector<std::string> lines = {
      "SHAREWARE GAMES",
      At({{1, "DOOM.ZIP"}, {14, "Doom"}}),
      At({{1, "quake.zip"}, {14, "Quake"}}),
      At({{14, "| with its patch"}}),
      "README       the files of this area",
      "UTILITIES",
      At({{1, "PKZ204G.EXE"}, {14, "PKZIP"}}),
      At({{1, "GONE.ARJ"}, {14, "gone since"}}),
      "LongFileName.tar.gz long names",
  };
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  const Layout layout = ReadLayout(views);
  EXPECT_EQ(FileEntriesOf(views, layout),
            (std::vector<FileEntry>{{"DOOM.ZIP", 1}, {"quake.zip", 2}, {"PKZ204G.EXE", 6}, {"GONE.ARJ", 7},
                                    {"LongFileName.tar.gz", 8}}));
  const std::vector<std::string_view> files = {"doom.zip",        "QUAKE.ZIP", "Quake.Zip",
                                               "NEWTOOL.ZIP",     "readme",    "pkz204g.exe",
                                               "LONGFILE.TAR",    "UTILITIES", "longfilename.TAR.GZ",
                                               "SHAREWARE"};
  const NameMatch match = MatchNames(views, layout, files);
  // Every file an entry names so is covered, a title's included; only
  // entries with a dot can miss their file.
  EXPECT_EQ(match.unlisted, (std::vector<std::size_t>{3, 6}));
  EXPECT_EQ(match.without_file, (std::vector<FileEntry>{{"GONE.ARJ", 7}}));
}

TEST(EntryNamesTest, TakesTheNameUpToTheFirstBlank) {
  EXPECT_EQ(EntryName("A.ZIP  desc"), "A.ZIP");
  EXPECT_EQ(EntryName("A.ZIP\tdesc"), "A.ZIP");
  EXPECT_EQ(EntryName("A.ZIP"), "A.ZIP");
  EXPECT_EQ(EntryName(" A.ZIP"), "");
  EXPECT_TRUE(NamesAFile("README.1ST"));
  EXPECT_FALSE(NamesAFile("SHAREWARE"));
}

// Every name of a directory is found in a listing that writes it in
// another case, whatever its length and its bytes (those beside the
// letters among them), and none that differs in another byte.
TEST(EntryNamesTest, MatchesNamesOfAnyLengthInAnyCase) {
  std::mt19937 random(20270101);
  const std::string bytes = "aAzZ@[`{09._-~\x80\x9a\xe1\xff";
  for (int round = 0; round < 500; ++round) {
    std::string name;
    const int size = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < size; ++k) name += bytes[random() % bytes.size()];
    std::string written = name;
    for (char& c : written) {
      if (random() % 2 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      else if (random() % 2 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::string other = name;
    other[random() % other.size()] ^= 0x01;
    const std::vector<std::string> lines = {written + " a description"};
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    Layout layout;
    layout.lines.resize(1);
    layout.lines[0].role = LineRole::kEntry;
    const std::vector<std::string_view> files = {name, other};
    const NameMatch match = MatchNames(views, layout, files);
    EXPECT_EQ(match.unlisted, std::vector<std::size_t>{1}) << name << " / " << written;
  }
}

// A directory of thousands of names, among them pairs that differ in case
// alone, against a listing that names all but every seventh.
TEST(EntryNamesTest, MatchesADirectoryOfThousandsOfNames) {
  std::vector<std::string> names, lines;
  for (int k = 0; k < 6000; ++k) {
    names.push_back("f" + std::to_string(k) + (k % 2 ? ".zip" : ".LONGER.tar.gz"));
    if (k % 1000 == 0) names.push_back("F" + std::to_string(k) + (k % 2 ? ".ZIP" : ".longer.TAR.GZ"));
  }
  std::vector<std::size_t> expected;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    if (name[0] == 'F') {
      // Covered by the entry of its lower-case twin, just before it.
      if (k % 7 == 1) expected.push_back(k);
      continue;
    }
    if (k % 7 == 0) {
      expected.push_back(k);
      continue;
    }
    lines.push_back(FileNameKey(name) + " a description");
  }
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  Layout layout;
  layout.lines.resize(lines.size(), LineReading{LineRole::kEntry});
  const std::vector<std::string_view> files(names.begin(), names.end());
  const NameMatch match = MatchNames(views, layout, files);
  EXPECT_EQ(match.unlisted, expected);
  EXPECT_TRUE(match.without_file.empty());
}

}  // namespace
}  // namespace corvenda
