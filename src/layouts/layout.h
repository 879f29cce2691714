// The layout of a listing, read from all its lines. There is no one
// FILES.BBS format: besides the QuickBBS layout that the default rule is
// made for (the name, then the description from column 14), listings from
// CD-ROM collections and other boards carry fields between the name and
// the description and continue their descriptions on lines of their own:
//
//   DOOMV19.ZIP   [4]  DOOM v1.9 shareware, the whole first episode
//                                | with sound and music. Needs a 386.
//   QMODEM45.ZIP    413220  06-14-93  Qmodem Pro 4.5, terminal with scripts
//                                     and a host mode. Shareware.
//   GOAT.ZIP      04/28/93 PCX pictures of a goat
//    PCX pictures of a goat, 16 colours, for a paint program
//   2all.zip  12/15/2010 06:34 PM  11258 Bytes
//                                    2all v1.00, archive converter
//
// A listing has fields when at least 5 of its entries, and 9 in 10 of them,
// carry the same fields at the same columns, or right after the name the
// same columns apart wherever the name ends (as exports have them); it
// continues its entries when at least 5 of them have continuation lines
// and 9 in 10 of the indented lines directly under entries share one kind.
// A listing with neither is a QuickBBS listing. Columns count from 1; a
// tab counts to the next multiple of 8.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/fields.h"
#include "rewrap/rewrap.h"

namespace corvenda {

// How a listing continues its entries.
enum class ContinuationStyle : unsigned char {
  kNone,      // no continuation lines
  kPadded,    // none, but descriptions padded to the next screen row
  kSpaces,    // 13 or more spaces, then the text
  kMarked,    // spaces, a mark, spaces, the text
  kTabs,      // tabs (and spaces), then the text
  kOneSpace,  // one space, then the text: a date layout's long descriptions
};

struct LayoutContinuation {
  ContinuationStyle style = ContinuationStyle::kNone;
  // For the marked style: the mark and the column it stands in.
  char mark = 0;
  int mark_column = 0;
  // The column most of its lines' texts start in.
  int text_column = 0;
};

enum class LineRole : unsigned char { kEntry, kContinuation, kOther };

// What one line of a listing is.
struct LineReading {
  LineRole role = LineRole::kOther;
  // Entries: whether the line carries the listing's fields; where its
  // description starts (a byte offset; the line's size when it has none).
  // LayoutContinuation lines: where their text starts.
  bool fields = false;
  std::size_t text = 0;
};

struct Layout {
  std::vector<Field> fields;
  int description_column = kDescriptionColumn;
  // Most entries hold no description on their line, as exports have them:
  // their descriptions stand on their continuation lines, whose text
  // column is then the description column.
  bool descriptions_below = false;
  LayoutContinuation continuation;
  int entries = 0;
  int other_lines = 0;
  // One reading per line.
  std::vector<LineReading> lines;

  // The default rule's own listing: no fields, no continuation lines.
  bool quickbbs() const {
    return fields.empty() && (continuation.style == ContinuationStyle::kNone ||
                              continuation.style == ContinuationStyle::kPadded);
  }
};

// How much of a layout is read: all of it, or what each line is (its
// role, where its text starts) with the fields and the continuation's
// style and mark, which is what a form takes of it; the columns (the
// description's, the continuation's text and mark), whether descriptions
// stand below, and the counts of entries and other lines are then left as
// a Layout starts.
enum class LayoutDepth : unsigned char { kWhole, kLines };

// `own`: fields and continuation lines taken as the listing's where all
// its entries, and all the indented lines under them, have them, however
// few: the layout a run writes, read back.
Layout ReadLayout(std::span<const std::string_view> lines, const Layout* own = nullptr,
                  LayoutDepth depth = LayoutDepth::kWhole);

// The layout of a listing read as one without fields: every named line an
// entry, whatever follows its name.
Layout ReadLayoutWithoutFields(std::span<const std::string_view> lines);

// Where the text of `line` starts as a continuation line of `continuation`,
// or nothing when it is no such line.
std::optional<std::size_t> ContinuationTextStart(std::string_view line,
                                                 const LayoutContinuation& continuation);

}  // namespace corvenda
