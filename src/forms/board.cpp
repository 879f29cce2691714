#include "forms/board.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "layouts/reflow.h"

namespace corvenda {
namespace {

// Synchronet: a summary of 58 characters from column 14, then rows marked
// with "|" at column 13, their text at column 15.
FormShape SynchronetShape() {
  FormShape shape;
  shape.layout.continuation = {ContinuationStyle::kMarked, '|', 13, 15};
  shape.summary = 58;
  return shape;
}

// Mystic: the description from column 14 on every row, 50 characters of
// each kept.
FormShape MysticShape() {
  FormShape shape;
  shape.layout.continuation = {ContinuationStyle::kSpaces, 0, 0, 14};
  shape.row_text = 50;
  return shape;
}

// ENiGMA: a counter at column 15, the description at column 20, rows
// marked with "|" at column 32, their text at column 34.
FormShape EnigmaShape() {
  FormShape shape;
  shape.layout.fields = {{FieldKind::kCounter, 15}};
  shape.layout.description_column = 20;
  shape.layout.continuation = {ContinuationStyle::kMarked, '|', 32, 34};
  return shape;
}

FormShape WithRowPrefix(FormShape shape) {
  shape.row_prefix = ContinuationPrefix(shape.layout);
  return shape;
}

int TextColumnOf(const FormShape& shape) { return shape.layout.continuation.text_column; }

}  // namespace

std::optional<Board> BoardNamed(std::string_view name) {
  std::string lower;
  for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Board board : {Board::kSynchronet, Board::kMystic, Board::kEnigma, Board::kMaximus}) {
    if (lower == BoardName(board)) return board;
  }
  return std::nullopt;
}

std::string_view BoardName(Board board) {
  switch (board) {
    case Board::kSynchronet: return "synchronet";
    case Board::kMystic: return "mystic";
    case Board::kEnigma: return "enigma";
    case Board::kMaximus: return "maximus";
  }
  return {};
}

const std::optional<FormShape>& ShapeOf(Board board) {
  static const std::optional<FormShape> kSynchronet = WithRowPrefix(SynchronetShape()),
                                        kMystic = WithRowPrefix(MysticShape()),
                                        kEnigma = WithRowPrefix(EnigmaShape()), kOneLine;
  switch (board) {
    case Board::kSynchronet: return kSynchronet;
    case Board::kMystic: return kMystic;
    case Board::kEnigma: return kEnigma;
    case Board::kMaximus: return kOneLine;
  }
  return kOneLine;
}

int FormRowEnd(const FormShape& shape, int width) {
  if (shape.row_text == 0) return width;
  return std::min(width, TextColumnOf(shape) - 1 + shape.row_text);
}

int FormSummaryEnd(const FormShape& shape, int width) {
  if (shape.summary == 0) return FormRowEnd(shape, width);
  return shape.layout.description_column - 1 + shape.summary;
}

}  // namespace corvenda
