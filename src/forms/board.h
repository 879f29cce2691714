// The boards whose FILES.BBS import a listing can be written for (--for),
// and the shape of each one's form: the one description that the form's
// writer and the reader of its output both take it from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layouts/layout.h"

namespace corvenda {

enum class Board : unsigned char { kSynchronet, kMystic, kEnigma, kMaximus };

// The board a --for names, in any letter case.
std::optional<Board> BoardNamed(std::string_view name);
std::string_view BoardName(Board board);

// A form of rows: an entry's first row and its continuation rows.
struct FormShape {
  // What the reader finds in the form's output, however few its entries:
  // its fields, its description column, its continuation lines. So a form
  // over its own output changes nothing.
  Layout layout;
  // The most characters of the first row's text that the import keeps as
  // its summary; 0 for as many as the width leaves.
  int summary = 0;
  // The most characters the import keeps of each row's text; 0 for as
  // many as the width leaves.
  int row_text = 0;
  // What each row after the first holds before its text.
  std::string row_prefix;
};

// Nothing for a form of one line an entry.
const std::optional<FormShape>& ShapeOf(Board board);

// Whether the form has rows that a width sets.
inline bool FormHasRows(Board board) { return ShapeOf(board).has_value(); }

// The last column the form's rows reach within `width`.
int FormRowEnd(const FormShape& shape, int width);
// The last column its first row reaches within `width`.
int FormSummaryEnd(const FormShape& shape, int width);

}  // namespace corvenda
