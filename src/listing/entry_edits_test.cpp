/*
 * Checks how entries are put into a listing and taken out of it by comparing whole files, byte for
 * byte. A test reads a file's bytes into a listing, reads the layout from its lines while they are
 * still untouched, makes the edit, and then looks at the bytes to be stored. Where the diff is
 * checked as well, that comes after the storing step, because storing puts the bytes that end the
 * file into the entries the diff compares. The tables pair a file with its expected bytes, indices
 * and changed lines; further tests read the stored bytes again or drop and add on one listing.
 */
#include "listing/entry_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/entry_names.h"
#include "layouts/layout.h"
#include "layouts/layout_listings_testing.h"
#include "layouts/layout_testing.h"
#include "layouts/new_entry.h"
#include "listing/listing_diff.h"
#include "listing/listing_reader.h"
#include "rewrap/rewrap_rule.h"

namespace corvenda {
namespace {

// A failed read is recorded but does not stop the test, so the checks after it then run on
// whatever the listing holds.
Listing Read(const std::string& bytes) {
  Listing listing;
  EXPECT_TRUE(ReadWholeListing(bytes, RewrapRule(), ListingUse::kReflow, listing));
  return listing;
}

// The bytes the listing is stored as, once what ends its file is kept.
std::string Stored(Listing& listing) {
  // This changes the listing: it may lengthen the last entry or append one. Call Stored once for a
  // listing, and before DiffOf.
  KeepWhatEndsTheFile(listing);
  std::string bytes;
  for (const ListingEntry& entry : listing.Entries()) {
    // An omitted entry gives neither its text nor a line end; an empty entry that stays still
    // gives its line end.
    if (entry.omitted) continue;
    bytes += entry.text.Bytes();
    // The text of an unended entry already holds whatever follows it in the file, so a line end
    // here would be one too many.
    if (!entry.unended) bytes += LineEndBytes(listing.line_ends);
  }
  return bytes;
}

// The lines the diff of the listing removes and adds, without their
// line ends: the lines of the file that change.
struct DiffLines {
  std::vector<std::string> removed, added;
};
DiffLines DiffOf(const Listing& listing) {
  DiffLines lines;
  ListingDiff("FILES.BBS", listing.original, listing.Entries(), listing.line_ends, [&](std::string_view line) {
    // The headings of the diff are not changed lines. A changed line whose own text began with two
    // dashes or two pluses would look the same here, so the cases must not change such a line.
    if (line.starts_with("---") || line.starts_with("+++")) return;
    // The first byte is the diff's mark. Lines marked neither '-' nor '+' are passed over below.
    std::string bytes(line.substr(1));
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
    if (line[0] == '-') lines.removed.push_back(bytes);
    if (line[0] == '+') lines.added.push_back(bytes);
  });
  return lines;
}

// The last line gets its CR LF too. Cases that need a last line without one put the file together
// by hand.
std::string Crlf(const std::vector<std::string>& lines) { return Bytes(lines, "\r\n"); }

// Columns count from 1: a name of 8.3 form fills 1 to 12 at most, which leaves column 13 blank
// before the description at 14.
std::string Q(const char* name, const char* description) { return At({{1, name}, {14, description}}); }

// One listing file, the entries to add in the order they are handed over, and what must come of
// it. Each added entry is itself a list of lines, its continuation lines after the first.
struct AddCase {
  const char* what;
  std::string file;
  std::vector<std::vector<std::string>> added;
  std::string stored;
  // Where each new entry's first line stands.
  std::vector<std::size_t> firsts;
  // The lines of the file the diff removes and adds besides the new
  // ones: a last line that gets its line end.
  std::vector<std::string> removed = {};
  // What the diff adds beyond the new entries. When a Ctrl-Z stood right behind the last line,
  // that one line of the file becomes two: the line itself and the Ctrl-Z on its own.
  std::vector<std::string> added_too = {};
};

TEST(AddEntriesTest, PutsNewEntriesWhereTheListingsOrderWantsThem) {
  const std::string more = At({{14, "more of A"}});
  const std::string marked = At({{32, "| with sound"}});
  std::vector<std::string> continued;
  for (int n = 0; n < 5; ++n) {
    continued.push_back(At({{1, Name(n)}, {15, "[1]"}, {20, "DOOM"}}));
    continued.push_back(marked);
  }
  std::vector<std::string> continued_with_new = continued;
  continued_with_new.insert(continued_with_new.begin() + 6,
                            {At({{1, "FILE2A.ZIP"}, {15, "[0]"}, {20, "new"}}), At({{32, "| and more"}})});
  // The firsts are indices in the finished listing, given in the order of the added entries. In
  // the first case the result is 0, A, B, BB, C, d, E, F: d.zip, handed over first, stands at 5,
  // and B.ZIP at 2. In the last case D.ZIP sorts after C.ZIP but must stand before it, at 2,
  // because C's line ends in a lone LF.
  const AddCase cases[] = {
      {"in order: each at its place, those at one place in order",
       Crlf({Q("A.ZIP", "one"), Q("C.ZIP", "three"), Q("E.ZIP", "five")}),
       {{Q("d.zip", "four")}, {Q("B.ZIP", "two")}, {Q("F.ZIP", "six")}, {Q("0.ZIP", "zero")}, {Q("BB.ZIP", "2b")}},
       Crlf({Q("0.ZIP", "zero"), Q("A.ZIP", "one"), Q("B.ZIP", "two"), Q("BB.ZIP", "2b"), Q("C.ZIP", "three"),
             Q("d.zip", "four"), Q("E.ZIP", "five"), Q("F.ZIP", "six")}),
       {5, 2, 7, 0, 3}},
      {"titles name no file; a new entry goes after the lines under the one before",
       Crlf({"SHAREWARE GAMES", Q("A.ZIP", "one"), more, Q("C.ZIP", "three"), "", " -- 2 files --"}),
       {{Q("B.ZIP", "two")}, {Q("Z.ZIP", "last")}, {Q("0.ZIP", "first")}},
       Crlf({"SHAREWARE GAMES", Q("0.ZIP", "first"), Q("A.ZIP", "one"), more, Q("B.ZIP", "two"), Q("C.ZIP", "three"),
             Q("Z.ZIP", "last"), "", " -- 2 files --"}),
       {4, 6, 1}},
      {"out of order: after the last entry, a title one too",
       Crlf({Q("C.ZIP", "x"), Q("A.ZIP", "y"), "UPLOADS", "", "------"}),
       {{Q("B.ZIP", "b")}, {Q("AA.ZIP", "aa")}},
       Crlf({Q("C.ZIP", "x"), Q("A.ZIP", "y"), "UPLOADS", Q("AA.ZIP", "aa"), Q("B.ZIP", "b"), "", "------"}),
       {4, 3}},
      {"no entry at all: at the end", Crlf({"", " Nothing here yet"}), {{Q("A.ZIP", "a")}},
       Crlf({"", " Nothing here yet", Q("A.ZIP", "a")}), {2}},
      {"an entry with its continuation lines, after the lines of the one before",
       Crlf(continued),
       {{At({{1, "FILE2A.ZIP"}, {15, "[0]"}, {20, "new"}}), At({{32, "| and more"}})}},
       Crlf(continued_with_new),
       {6}},
      {"before a Ctrl-Z and what follows it", Crlf({Q("A.ZIP", "a"), Q("B.ZIP", "b")}) + "\x1A junk\r\n",
       {{Q("C.ZIP", "c")}}, Crlf({Q("A.ZIP", "a"), Q("B.ZIP", "b"), Q("C.ZIP", "c")}) + "\x1A junk\r\n", {2}},
      {"a last line without its end gets one", Q("A.ZIP", "a") + "\r\n" + Q("B.ZIP", "b"), {{Q("C.ZIP", "c")}},
       Crlf({Q("A.ZIP", "a"), Q("B.ZIP", "b"), Q("C.ZIP", "c")}), {2}, {Q("B.ZIP", "b")}, {Q("B.ZIP", "b")}},
      {"a last line without its end before a Ctrl-Z", Q("A.ZIP", "a") + "\r\n" + Q("B.ZIP", "b") + "\x1A",
       {{Q("C.ZIP", "c")}}, Crlf({Q("A.ZIP", "a"), Q("B.ZIP", "b"), Q("C.ZIP", "c")}) + "\x1A", {2},
       {Q("B.ZIP", "b") + "\x1A"}, {Q("B.ZIP", "b"), "\x1A"}},
      {"LF line ends", Bytes({Q("B.ZIP", "b"), Q("D.ZIP", "d")}, "\n"), {{Q("C.ZIP", "c")}, {Q("E.ZIP", "e")}},
       Bytes({Q("B.ZIP", "b"), Q("C.ZIP", "c"), Q("D.ZIP", "d"), Q("E.ZIP", "e")}, "\n"), {1, 3}},
      {"never after a last line ending in an LF among CR line ends",
       Q("A.ZIP", "a") + "\r\n" + Q("C.ZIP", "c") + "\n", {{Q("D.ZIP", "d")}, {Q("B.ZIP", "b")}},
       Crlf({Q("A.ZIP", "a"), Q("B.ZIP", "b"), Q("D.ZIP", "d")}) + Q("C.ZIP", "c") + "\n", {2, 1}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    Listing listing = Read(c.file);
    // The layout describes lines by their index, so it is read before AddEntries shifts them.
    const Layout layout = ReadLayout(LinesOf(listing));
    EXPECT_EQ(AddEntries(listing, layout, c.added), c.firsts);
    // Stored must run before DiffOf: without it the entries would lack a Ctrl-Z or a missing last
    // line end, and the diff would show other changes.
    EXPECT_EQ(Stored(listing), c.stored);
    // The diff removes no line but one that gets its line end, and adds
    // the new lines.
    const DiffLines diff = DiffOf(listing);
    EXPECT_EQ(diff.removed, c.removed);
    // The diff gives the new lines in the listing's order, the case in the order of adding. A
    // multiset leaves the order aside but still counts a line that comes twice.
    std::multiset<std::string> expected(c.added_too.begin(), c.added_too.end());
    for (const std::vector<std::string>& entry : c.added) expected.insert(entry.begin(), entry.end());
    EXPECT_EQ(std::multiset<std::string>(diff.added.begin(), diff.added.end()), expected);
  }
}

// Entries written for a directory's new files, in every layout of the
// shared tables: the listing stored with them reads as the same layout,
// stays in order, and covers every file, so that the next run adds none.
TEST(AddEntriesTest, NewEntriesCoverTheirFilesInEveryLayout) {
  // Handed over out of order, and with one name in lower case, so that placing them takes sorting
  // that does not depend on the order given.
  const std::vector<std::string_view> new_files = {"zzz.zip", "NEWT.ZIP", "AAA.ZIP"};
  for (const LayoutCase& c : ListingsOfEachLayout()) {
    SCOPED_TRACE(c.what);
    Listing listing = Read(Crlf(c.lines));
    const std::vector<std::string_view> lines = LinesOf(listing);
    const Layout layout = ReadLayout(lines);
    std::vector<std::string_view> files = new_files;
    // Every entry the listing already has counts as a file that is there. That leaves just the
    // three new names, at the front of the list, as unlisted, and no entry without a file.
    for (const FileEntry& entry : FileEntriesOf(lines, layout)) files.push_back(entry.name);
    const NameMatch match = MatchNames(lines, layout, files);
    // An ASSERT, as the loop below makes entries from these indices; a wrong match would make the
    // later checks meaningless.
    ASSERT_EQ(match.unlisted, (std::vector<std::size_t>{0, 1, 2}));
    const NewEntryWriter writer(lines, layout, 79);
    std::vector<std::vector<std::string>> added;
    for (const std::size_t k : match.unlisted) {
      NewEntry entry = writer.Write({files[k], 4096, {1994, 4, 28, 9, 30}}, "a new file of the area, with a "
                                    "description long enough to take a continuation line in every layout that has "
                                    "them");
      // A refused entry must not go on to AddEntries, which needs at least one line for each
      // entry.
      ASSERT_EQ(entry.refusal, "");
      added.push_back(std::move(entry.lines));
    }
    // Taken before the adding, to compare with the listing read back. A listing out of order must
    // stay so: new entries move no old line past another.
    const bool ordered = InOrderOfName(listing, layout);
    AddEntries(listing, layout, added);
    const std::string stored = Stored(listing);
    Listing again = Read(stored);
    const std::vector<std::string_view> read = LinesOf(again);
    const Layout read_layout = ReadLayout(read);
    EXPECT_EQ(read_layout.fields, layout.fields);
    EXPECT_EQ(read_layout.continuation.style, layout.continuation.style);
    // Three more, however many continuation lines the long description took: those must be read as
    // part of their entries, not as entries.
    EXPECT_EQ(read_layout.entries, layout.entries + 3);
    EXPECT_EQ(InOrderOfName(again, read_layout), ordered);
    const NameMatch next = MatchNames(read, read_layout, files);
    EXPECT_EQ(next.unlisted, std::vector<std::size_t>{});
    EXPECT_TRUE(next.without_file.empty());
  }
}

// The order is checked by itself here, as it decides whether AddEntries looks for a place by name
// or goes to the end.
TEST(AddEntriesTest, TellsAListingInOrderOfName) {
  struct OrderCase {
    std::vector<std::string> lines;
    bool ordered;
  };
  // The A_B cases fix how letters compare. In ASCII '_' (95) lies after 'B' (66) but before 'b'
  // (98), so AB before A_B holds only when names are compared in upper case. Equal names are in
  // order, titles do not count, and a listing without file entries is in order.
  const OrderCase cases[] = {
      {{Q("A.ZIP", "a"), Q("b.zip", "b"), Q("C.ZIP", "c")}, true},
      {{Q("A.ZIP", "a"), Q("A_B.ZIP", "b"), Q("AB.ZIP", "c")}, false},
      {{Q("AB.ZIP", "a"), Q("A_B.ZIP", "b")}, true},
      {{"ZZZ TITLE", Q("A.ZIP", "a"), "MORE TITLES", Q("B.ZIP", "b")}, true},
      {{Q("B.ZIP", "a"), Q("A.ZIP", "b")}, false},
      {{Q("A.ZIP", "a"), Q("A.ZIP", "again")}, true},
      {{"TITLE"}, true},
  };
  for (const OrderCase& c : cases) {
    Listing listing = Read(Crlf(c.lines));
    EXPECT_EQ(InOrderOfName(listing, ReadLayout(LinesOf(listing))), c.ordered) << c.lines[0] << " " << c.lines.back();
  }
}

// A listing file, the names that have a file, and what dropping the others must leave.
struct DropCase {
  const char* what;
  std::string file;
  // Matched by SameFileName, so "file2.zip" here keeps the entry FILE2.ZIP.
  std::set<std::string> present;
  std::string stored;
  // Indices are those of the lines as read. Dropped entries keep their slots, so an earlier drop
  // does not shift a later index.
  std::vector<DroppedEntry> dropped;
  // The lines the diff removes and adds, without their line ends.
  std::vector<std::string> removed;
  std::vector<std::string> added = {};
  bool kept_apart = false;
};

TEST(DropEntriesTest, TakesOutTheEntriesOfMissingFilesWithTheirContinuationLines) {
  std::vector<std::string> continued;
  for (int n = 0; n < 5; ++n) {
    continued.push_back(At({{1, Name(n)}, {15, "[1]"}, {20, "DOOM " + std::to_string(n)}}));
    continued.push_back(At({{32, "| with sound " + std::to_string(n)}}));
    if (n == 1) continued.push_back(At({{32, "| and music"}}));
  }
  std::vector<std::string> without_1_and_4 = continued;
  without_1_and_4.erase(without_1_and_4.begin() + 9, without_1_and_4.end());
  without_1_and_4.erase(without_1_and_4.begin() + 2, without_1_and_4.begin() + 5);
  const std::vector<std::string> removed_1_and_4 = {continued[2], continued[3], continued[4], continued[9],
                                                    continued[10]};
  const std::string indented = At({{14, "more of B"}});
  // A kept-apart listing reports no dropped entries even though every name is missing. In the case
  // of the Ctrl-Z right behind B.ZIP, the file's last line held both, so the diff removes the two
  // together and adds the Ctrl-Z alone.
  const DropCase cases[] = {
      {"continued entries", Crlf(continued), {"FILE0.ZIP", "file2.zip", "FILE3.ZIP"}, Crlf(without_1_and_4),
       {{"FILE1.ZIP", 2}, {"FILE4.ZIP", 9}}, removed_1_and_4},
      {"a title names no file; a line of its own stays",
       Crlf({"SHAREWARE GAMES", Q("A.ZIP", "a"), Q("B.ZIP", "b"), indented, Q("C.ZIP", "c"), "README  no dot"}),
       {"A.ZIP", "C.ZIP"},
       Crlf({"SHAREWARE GAMES", Q("A.ZIP", "a"), indented, Q("C.ZIP", "c"), "README  no dot"}),
       {{"B.ZIP", 2}}, {Q("B.ZIP", "b")}},
      {"every file missing: a listing kept apart from its files", Crlf({"TITLE", Q("A.ZIP", "a"), Q("B.ZIP", "b")}),
       {}, Crlf({"TITLE", Q("A.ZIP", "a"), Q("B.ZIP", "b")}), {}, {}, {}, true},
      {"the last line, before a Ctrl-Z", Crlf({Q("A.ZIP", "a"), Q("B.ZIP", "b")}) + "\x1A junk", {"A.ZIP"},
       Crlf({Q("A.ZIP", "a")}) + "\x1A junk", {{"B.ZIP", 1}}, {Q("B.ZIP", "b")}},
      {"the last line, without its end", Q("A.ZIP", "a") + "\r\n" + Q("B.ZIP", "b"), {"A.ZIP"},
       Crlf({Q("A.ZIP", "a")}), {{"B.ZIP", 1}}, {Q("B.ZIP", "b")}},
      // The diff's line holds the Ctrl-Z too.
      {"the last line, without its end, before a Ctrl-Z", Q("A.ZIP", "a") + "\r\n" + Q("B.ZIP", "b") + "\x1A",
       {"A.ZIP"}, Crlf({Q("A.ZIP", "a")}) + "\x1A", {{"B.ZIP", 1}}, {Q("B.ZIP", "b") + "\x1A"}, {"\x1A"}},
      {"the first line", Bytes({Q("A.ZIP", "a"), Q("B.ZIP", "b")}, "\n"), {"B.ZIP"}, Bytes({Q("B.ZIP", "b")}, "\n"),
       {{"A.ZIP", 0}}, {Q("A.ZIP", "a")}},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    Listing listing = Read(c.file);
    const Layout layout = ReadLayout(LinesOf(listing));
    // A name is missing when no present file matches it; with an empty set that is every name,
    // which is what makes the listing kept apart.
    const Dropped dropped = DropEntries(listing, layout, [&](std::string_view name) {
      return std::none_of(c.present.begin(), c.present.end(),
                          [&](const std::string& file) { return SameFileName(file, name); });
    });
    EXPECT_EQ(dropped.entries, c.dropped);
    EXPECT_EQ(dropped.kept_apart, c.kept_apart);
    EXPECT_EQ(Stored(listing), c.stored);
    const DiffLines diff = DiffOf(listing);
    EXPECT_EQ(diff.removed, c.removed);
    EXPECT_EQ(diff.added, c.added);
  }
}

// Entries taken out are no entries to order by or to stand after.
TEST(DropEntriesTest, LeavesNewEntriesToTheEntriesThatStay) {
  // Z.ZIP before C.ZIP is what breaks the order. Once it is dropped, A.ZIP and C.ZIP are in order.
  Listing listing = Read(Crlf({Q("A.ZIP", "a"), Q("Z.ZIP", "z"), Q("C.ZIP", "c"), Q("GONE.ZIP", "gone")}));
  const Layout layout = ReadLayout(LinesOf(listing));
  EXPECT_FALSE(InOrderOfName(listing, layout));
  DropEntries(listing, layout, [](std::string_view name) { return name == "Z.ZIP" || name == "GONE.ZIP"; });
  // The layout read before the drop still fits, since omitted entries keep their places in the
  // listing.
  EXPECT_TRUE(InOrderOfName(listing, layout));
  const std::vector<std::vector<std::string>> added = {{Q("B.ZIP", "b")}, {Q("D.ZIP", "d")}};
  // The indices count omitted entries: A 0, B 1, Z (omitted) 2, C 3, D 4, with GONE.ZIP behind
  // them. D.ZIP stands after C.ZIP, the last entry that stays, not after GONE.ZIP.
  EXPECT_EQ(AddEntries(listing, layout, added), (std::vector<std::size_t>{1, 4}));
  EXPECT_EQ(Stored(listing), Crlf({Q("A.ZIP", "a"), Q("B.ZIP", "b"), Q("C.ZIP", "c"), Q("D.ZIP", "d")}));
}

}  // namespace
}  // namespace corvenda
