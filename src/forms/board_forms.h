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

#include "layouts/layout.h"

namespace corvenda {

enum class BoardForm { kUnwrap, kSynchronet, kMystic, kEnigma, kMaximus };

// The board a --for names, in any letter case.
std::optional<BoardForm> BoardFormNamed(std::string_view name);
std::string_view BoardFormName(BoardForm form);
// Whether the form has rows that a width sets.
bool FormHasRows(BoardForm form);
// The widest a form's rows may be unless told narrower.
int FormWidth(BoardForm form, int width);

// The layout of a form's own output, which the reader takes as such
// however few the entries: so a form over its own output changes nothing.
std::optional<Layout> OwnLayout(BoardForm form);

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
// the other line alone; `first` what the reader found of the first;
// `line_end` what parts the rows written.
FormedLines WriteInForm(BoardForm form, std::span<const std::string_view> rows,
                        const LineReading& first, const Layout& layout, int width,
                        std::string_view line_end);

}  // namespace corvenda
