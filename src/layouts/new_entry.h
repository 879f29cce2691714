// A new file's entry, written in its listing's own layout as the listing's
// other entries are (for --add-files): the name at column 1, then the
// layout's fields, each in the form the listing writes it
// (layouts/field_forms.h), at its column or as far after the word before
// it as the listing's fields stand; then the description as the layout
// holds descriptions:
//
//   QuickBBS      on the line, from column 14, however long: the default
//                 rule re-wraps it
//   a date layout with one-space lines
//                 the words on the line as its short description, however
//                 long, and flowed onto the one-space lines as its long
//                 description alike
//   descriptions below the entries' lines
//                 the line holds the name and fields alone; the words flowed
//                 onto continuation lines at the text column
//   any other     the words from the description column on, flowed into rows
//                 of the layout's continuation lines within the width as
//                 --keep-layout flows them (layouts/reflow.h); a layout
//                 without continuation lines gets lines of spaces up to its
//                 description column
//
// Where the layout leaves too little room within the width for text
// (LeavesRoomForText), the words stand on one row, as --keep-layout leaves
// such a listing's own. Without a description the entry is its name and
// fields alone, with no space after them.
//
// A name is refused, with the reason, when it holds a space, a control
// byte (below 32, or 127) or (as the caller says) a character with no form
// in code page 437; when the listing would not read it as a name; and when
// it is too long to leave the fields at their columns. So is a file whose
// size is too wide for the listing's size column.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/field_forms.h"
#include "layouts/layout.h"

namespace corvenda {

struct NewFile {
  // The name as the listing is to hold it, in code page 437.
  std::string_view name;
  std::uint64_t size = 0;
  // When it was last changed, in local time.
  FileTime time;
  // The name has a character that code page 437 has no form for.
  bool outside_cp437 = false;
};

struct NewEntry {
  // Its lines, without line ends; none when it is refused.
  std::vector<std::string> lines;
  // Why it is not added, in words that follow its name: "the name holds a
  // space". Empty when it is.
  std::string refusal;
};

// Learns how a listing writes its entries once, for all its new ones.
class NewEntryWriter {
 public:
  // `layout` read from `lines`; `width` the last column of the rows that
  // descriptions flow into (as --keep-layout's).
  NewEntryWriter(std::span<const std::string_view> lines, const Layout& layout, int width);

  // `description`: the words, joined by one space, with no control byte;
  // empty for none.
  NewEntry Write(const NewFile& file, std::string_view description) const;

 private:
  // The first line up to its description: the name and the fields; or the
  // refusal.
  NewEntry Head(const NewFile& file) const;

  Layout layout_;
  std::vector<FieldForm> forms_;
  // Fields after the name: the columns between them and a description on
  // the same line.
  int description_gap_ = 2;
  int width_;
};

}  // namespace corvenda
