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

// Flow, where a row that `starts_row` refuses begins one word earlier, and
// earlier again; nothing when the row above would then be empty.
std::optional<Rows> FlowWhereRowsMayStart(std::string_view first_prefix, int first_end,
                                          std::string_view prefix, int end, const Words& words,
                                          std::string_view line_end, StartsRow starts_row);

}  // namespace corvenda
