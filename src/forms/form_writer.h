// The forms of a listing that other boards' FILES.BBS imports read whole
// (--for=NAME), and a listing unwrapped to one line an entry (--unwrap).
// Each form writes every entry, whatever the listing's layout, in the form
// that board's import reads, and leaves out what the import would misread;
// an entry the form cannot hold whole is refused, never written with a word
// missing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/board.h"
#include "layouts/layout.h"

namespace corvenda {

// What a form makes of one group of lines: an entry with its continuation
// lines, or one other line.
struct FormedLines {
  // The rows, parted by the line end; nothing when the form leaves the
  // lines out.
  std::optional<std::string> text;
  std::size_t rows = 0;
  // Why the form cannot hold the entry whole; empty when it can.
  std::string refusal;
};

// `rows`: the entry's line and its continuation lines as they stand, or
// the other line alone; `readings` what the reader found of each;
// `line_end` what parts the rows written.
// `width` is the last column a row may reach, which the form may narrow.
// `spare`: a string done with, whose memory the text may be made in.
FormedLines WriteInForm(Board board, std::span<const std::string_view> rows,
                        std::span<const LineReading> readings, const Layout& layout, int width,
                        std::string_view line_end, std::string spare = {});

// The same lines unwrapped (--unwrap): an entry on one line, its
// description joined; every other line as it stands.
FormedLines WriteUnwrapped(std::span<const std::string_view> rows,
                           std::span<const LineReading> readings, const Layout& layout,
                           std::string spare = {});

}  // namespace corvenda
