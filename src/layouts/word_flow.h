// Words re-flowed into rows within a width: what --keep-layout
// (layouts/reflow.h) and each board's form (forms/form_writer.h) do with a
// description.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/columns.h"

namespace corvenda {

// The words of a description, and whether one holds a tab, which takes
// more than one column.
struct Words {
  std::vector<std::string_view> list;
  bool tabs = false;
  bool empty() const { return list.empty(); }
};

// Adds the words of `text`, parted by spaces.
void AddWords(std::string_view text, Words& words);

// The rows words are flowed into, in one text parted by the line end.
struct Rows {
  std::string text;
  std::size_t count = 0;
};

// Fills rows with the words: the first after `first_prefix` up to
// `first_end`, the others after `prefix` up to `end`, as many words as fit
// and at least one.
Rows Flow(std::string_view first_prefix, int first_end, std::string_view prefix, int end,
          const Words& words, std::string_view line_end);

// Whether a row may begin with the first of `words` (those that follow
// stand after it).
using StartsRow = bool (*)(std::span<const std::string_view> words);
// Whether a row may begin at the start of `text` (the rest of a text of a
// description, from a word on), whatever follows it.
using PlainStart = bool (*)(std::string_view text);

// What FlowTexts makes of a description.
struct FlowedTexts {
  Rows rows;
  // Whether a word was longer than the room its row left it, and so passes
  // the row's end.
  bool overflowed = false;
  // Whether a row after the first begins where `starts_row` refuses.
  bool refused_start = false;
};

// The rows Flow makes of the words of `texts` (as AddWords parts them),
// without a list of the words: where words stand one space apart, as most
// do, a row takes the stretch of bytes that fits, found from the end of
// its room back to the space before it. Where `starts_row` is given, each
// row after the first is asked whether it may begin where it does, unless
// `plain_start` takes it from the bytes of its text. The rows are written
// in the memory of `spare`, a string done with, where it has enough.
FlowedTexts FlowTexts(std::string_view first_prefix, int first_end, std::string_view prefix, int end,
                      std::span<const std::string_view> texts, std::string_view line_end,
                      StartsRow starts_row = nullptr, PlainStart plain_start = nullptr,
                      std::string spare = {});

// Flow, where a row that `starts_row` refuses begins one word earlier, and
// earlier again; nothing when the row above would then be empty.
std::optional<Rows> FlowWhereRowsMayStart(std::string_view first_prefix, int first_end,
                                          std::string_view prefix, int end, const Words& words,
                                          std::string_view line_end, StartsRow starts_row);

}  // namespace corvenda
