/*
 * Checks that the board names, the form shapes and the limits on row length hold together. Names
 * are looked up and written back. Small listings in each form that has rows are then read with the
 * shape as a hint, and what the reader finds is held against that shape field by field. The last
 * test works out where first and later rows end at several widths.
 */
#include "forms/board.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout_testing.h"

namespace corvenda {
namespace {

TEST(BoardTest, IsNamedInAnyLetterCase) {
  struct Case {
    std::string_view name;
    std::optional<Board> board;
  };
  // The whole name must match once its letters are lowered: "maXimus" is found, while "mystic "
  // keeps its blank and "sync" is a beginning alone, so both give nothing.
  const Case cases[] = {
      {"synchronet", Board::kSynchronet}, {"MYSTIC", Board::kMystic}, {"Enigma", Board::kEnigma},
      {"maXimus", Board::kMaximus},       {"", std::nullopt},         {"sync", std::nullopt},
      {"mystic ", std::nullopt},          {"wildcat", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(BoardNamed(c.name), c.board) << c.name;
  // BoardName gives the lower-case spelling that BoardNamed compares with, so each name must lead
  // back to its board.
  for (const Board board : {Board::kSynchronet, Board::kMystic, Board::kEnigma, Board::kMaximus}) {
    EXPECT_EQ(BoardNamed(BoardName(board)), board);
  }
}

// A form's output, as the man page gives each form, of two entries: the
// reader finds the shape's layout in it, as few as they are.
TEST(BoardTest, TheReaderFindsTheShapesLayoutInAFormsOutput) {
  struct Case {
    Board board;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {Board::kSynchronet,
       {At({{1, "DOOMV19.ZIP"}, {14, "DOOM v1.9 shareware, the whole"}}), At({{13, "| first episode."}}),
        At({{1, "GOAT.ZIP"}, {14, "PCX pictures of a goat"}})}},
      {Board::kMystic,
       {At({{1, "DOOMV19.ZIP"}, {14, "DOOM v1.9 shareware, the whole"}}), At({{14, "first episode."}}),
        At({{1, "GOAT.ZIP"}, {14, "PCX pictures of a goat"}})}},
      {Board::kEnigma,
       {At({{1, "DOOMV19.ZIP"}, {15, "[0]"}, {20, "DOOM v1.9 shareware, the whole"}}),
        At({{32, "| first episode."}}), At({{1, "GOAT.ZIP"}, {15, "[0]"}, {20, "PCX pictures of a goat"}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(BoardName(c.board)));
    // ShapeOf holds nothing for Maximus, so a case added here must be of a board with rows. The
    // reference outlives the call because the shapes are static.
    const Layout& shape = ShapeOf(c.board)->layout;
    const std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
    const Layout read = ReadLayout(views, &shape);
    EXPECT_EQ(read.fields, shape.fields);
    EXPECT_EQ(read.description_column, shape.description_column);
    EXPECT_EQ(read.continuation.style, shape.continuation.style);
    EXPECT_EQ(read.continuation.mark, shape.continuation.mark);
    EXPECT_EQ(read.continuation.mark_column, shape.continuation.mark_column);
    EXPECT_EQ(read.continuation.text_column, shape.continuation.text_column);
    EXPECT_EQ(read.lines[1].role, LineRole::kContinuation);
    // Two entries are too few for a layout of its own.
    EXPECT_TRUE(ReadLayout(views).quickbbs());
  }
  EXPECT_FALSE(FormHasRows(Board::kMaximus));
}

// Synchronet keeps 58 characters of the first row as its summary, Mystic
// 50 of each row; ENiGMA's rows end by the width.
TEST(BoardTest, TheRowsEndByTheImportsColumnsOrTheWidth) {
  struct Case {
    Board board;
    int width;
    int row_end;
    int summary_end;
  };
  // Synchronet's first row ends at 14 - 1 + 58 = 71 and Mystic's rows at 14 - 1 + 50 = 63, unless
  // a width of 40 comes sooner. ENiGMA sets neither limit, so 79 and 100 pass through.
  const Case cases[] = {
      {Board::kSynchronet, 79, 79, 71}, {Board::kMystic, 79, 63, 63}, {Board::kMystic, 40, 40, 40},
      {Board::kEnigma, 79, 79, 79},     {Board::kEnigma, 100, 100, 100},
  };
  for (const Case& c : cases) {
    const FormShape& shape = *ShapeOf(c.board);
    EXPECT_EQ(FormRowEnd(shape, c.width), c.row_end) << BoardName(c.board) << " " << c.width;
    EXPECT_EQ(FormSummaryEnd(shape, c.width), c.summary_end) << BoardName(c.board) << " " << c.width;
  }
}

}  // namespace
}  // namespace corvenda
