// For tests: listings of each layout, and of the QuickBBS layout that must
// never be taken for another, with what --layout says of each.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "layouts/layout_testing.h"

namespace corvenda {

// `count` entries made by `entry` from their number, each followed by the
// lines `under` makes.
inline std::vector<std::string> Entries(int count, std::string (*entry)(int),
                                        std::vector<std::string> (*under)(int) = nullptr) {
  std::vector<std::string> lines;
  for (int n = 0; n < count; ++n) {
    lines.push_back(entry(n));
    // Without `under` the listing is entries alone. With it the lines must come right after their
    // entry: the reader judges the continuation from the line directly below each entry, and a
    // continuation line counts only under an entry or another continuation line.
    if (under) {
      for (std::string& line : under(n)) lines.push_back(std::move(line));
    }
  }
  return lines;
}

// With one digit in `n` the name is 9 characters, so the fields the cases put at column 12 and
// beyond stay clear of it.
inline std::string Name(int n) { return "FILE" + std::to_string(n) + ".ZIP"; }

// One listing and the words expected for it; `lines` owns the text, so string views made for the
// reader last only as long as the case.
struct LayoutCase {
  const char* what;
  std::vector<std::string> lines;
  // What LayoutWords says of the layout the reader finds.
  std::string words;
};

// An export's entry: its fields two spaces after names of five lengths.
inline std::string Exported(int n, const std::string& spaces) {
  // The names are 8, 12, 5, 11 and 11 characters long, so no column holds the same field in all
  // five entries; only the run measured from the end of the name reaches the least count of five.
  static const char* const kNames[] = {"2all.zip", "4btmutil.zip", "a.zip", "MTR200B.ZIP",
                                       "xset421.zip"};
  // The date starts 2 spaces after the name and the size 2 + 19 + 2 = 23 characters after it,
  // whatever the name. The size itself grows from 600 to 1577 at the second entry, which leaves
  // its start in place.
  return kNames[n % 5] + spaces + "12/15/2010 06:34 PM" + spaces + std::to_string(600 + 977 * n) +
         " Bytes";
}
// `Entries` takes a pointer to a function of one int, and a default argument would not fit that
// type, hence an overload.
inline std::string Exported(int n) { return Exported(n, "  "); }
// The entries hold no description of their own, so the description column is taken from these
// lines: both are 34 in the expected words.
inline std::vector<std::string> ExportedBelow(int) { return {At({{34, "2all v1.00"}})}; }

inline std::vector<LayoutCase> ListingsOfEachLayout() {
  // Five entries are the fewest that establish fields or a continuation, so in those cases one
  // misread entry changes the words. In the tabs case two tabs lead to column 17 and two spaces to
  // column 19.
  return {
      {"QuickBBS",
       Entries(6, [](int n) { return At({{1, Name(n)}, {14, "Qmodem Pro 4.5, terminal"}}); }),
       "QuickBBS layout, 6 entries, description at column 14, no continuation lines, 0 other lines"},
      {"counter, marked continuation",
       Entries(5, [](int n) { return At({{1, Name(n)}, {15, "[" + std::to_string(n) + "]"}, {20, "DOOM v1.9"}}); },
               [](int) { return std::vector<std::string>{At({{32, "| with sound and music."}})}; }),
       "counter layout, 5 entries, description at column 20, continuation \"|\" at column 32 text at "
       "column 34, 0 other lines"},
      {"counter of two digits, tabs",
       Entries(5, [](int n) { return At({{1, Name(n)}, {12, "[00]"}, {17, "Zaxx v1.1"}}); },
               [](int) { return std::vector<std::string>{"\t\t  with patches for the second level."}; }),
       "counter layout, 5 entries, description at column 17, continuation tabs, text at column 19, "
       "0 other lines"},
      {"size and date, spaces",
       Entries(6, [](int n) {
         return At({{1, "QMODEM4" + std::to_string(n) + ".ZIP"}, {17, std::to_string(413220 + n)},
                    {25, "06-14-93"}, {35, "Qmodem Pro 4.5"}});
       }, [](int) { return std::vector<std::string>{At({{35, "and a host mode. Shareware."}})}; }),
       "size, date layout, 6 entries, description at column 35, continuation spaces, text at column "
       "35, 0 other lines"},
      {"date and one-space lines",
       Entries(5, [](int n) { return At({{1, Name(n)}, {15, "04/28/93"}, {24, "PCX pictures"}}); },
               [](int) { return std::vector<std::string>{" PCX pictures of a goat, 16 colours"}; }),
       "date layout, 5 entries, description at column 24, continuation one space, long descriptions, "
       "0 other lines"},
      {"size in kilobytes, long lower-case names",
       Entries(5, [](int n) {
         // These names are 15 characters long, past column 14 where a QuickBBS description starts.
         return At({{1, "tinydialer" + std::to_string(n) + ".lha"}, {21, "28K"}, {25, "A tiny dialer."}});
       }),
       "size layout, 5 entries, description at column 25, no continuation lines, 0 other lines"},
      {"continued: the rows of --lines",
       Entries(5, [](int n) { return At({{1, Name(n)}, {14, "a description"}}); },
               [](int) { return std::vector<std::string>{At({{19, "the rest of it"}})}; }),
       "continued layout, 5 entries, description at column 14, continuation spaces, text at column "
       "19, 0 other lines"},
      {"export: fields after names of any length, descriptions below",
       Entries(5, Exported, ExportedBelow),
       "date, size layout, 5 entries, description at column 34, continuation spaces, text at "
       "column 34, 0 other lines"},
  };
}

// Listings of the default rule's own that must never be taken for another
// layout.
inline std::vector<LayoutCase> QuickBbsListings() {
  const std::string quickbbs = "QuickBBS layout, 10 entries, description at column 14, ";
  // The 90 letters end at column 103: length alone doesn't make a line padded, the spaces must
  // cross the screen's end.
  return {
      {"descriptions that start with a number, a counter or a date now and then",
       Entries(10, [](int n) {
         // Over ten entries each start comes up two or three times, below the five that a field
         // needs.
         const char* starts[] = {"1994 calendar", "[1] of a set", "04/28/93 pictures", "a tool"};
         return At({{1, Name(n)}, {14, starts[n % 4]}});
       }),
       quickbbs + "no continuation lines, 0 other lines"},
      {"lines of a few leading spaces, or of 12 spaces and text, here and there",
       Entries(10, [](int n) { return At({{1, Name(n)}, {14, "a description"}}); },
               [](int n) {
                 // Three lines of this kind and three of the next make the 6 other lines. Six
                 // would be enough for a continuation, but 3 spaces fit no style.
                 if (n % 3 == 1) return std::vector<std::string>{"   a few spaces"};
                 // Text at column 13 has 12 spaces before it, one short of the 13 that a plain
                 // continuation needs.
                 if (n % 3 == 2) return std::vector<std::string>{At({{13, "twelve spaces"}})};
                 return std::vector<std::string>{};
               }),
       quickbbs + "no continuation lines, 6 other lines"},
      {"long lines without a space",
       Entries(10, [](int n) { return At({{1, Name(n)}, {14, std::string(90, 'x')}}); }),
       quickbbs + "no continuation lines, 0 other lines"},
      {"padded lines",
       Entries(10, [](int n) {
         // The words end at column 41 and the rest starts at column 99, so the spaces between run
         // past column 80.
         return At({{1, Name(n)}, {14, "words that run up to the cut"}, {99, "and the rest"}});
       }),
       quickbbs + "padded, 0 other lines"},
      // Spaces up to a date at column 65: the rule pads to the next row.
      {"a run of spaces that ends before the screen does",
       Entries(10, [](int n) { return At({{1, Name(n)}, {14, "a short description"}, {65, "04/28/93"}}); }),
       quickbbs + "no continuation lines, 0 other lines"},
  };
}

}  // namespace corvenda
