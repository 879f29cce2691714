// --for and --unwrap: a listing written anew, in a board's form or
// unwrapped to one line an entry (forms/form_writer.h). An entry the form
// cannot hold whole leaves the listing as it is: it is never stored with a
// word missing.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/board.h"
#include "listing/listing.h"
#include "run/listing_work.h"

namespace corvenda {

// What the listing is written as: a board's form, or with no board, unwrapped.
struct Rewriting {
  std::optional<Board> board;
  // The last column a row may reach, which a form may narrow.
  int width = 79;
};

struct WrittenForm {
  ListingWork work;
  // The lines each entry is written as: 0 for one left out.
  std::vector<std::size_t> rows;
};

// Writes each entry of `listing` anew in place. The changed lines are
// counted by CountRewritten, once the entries are paired with what they
// are compared with. `name` is the listing's name in what is said.
WrittenForm WriteForm(Listing& listing, const Rewriting& rewriting, std::string_view name);

// Pairs each entry with as many lines of `target` (a file the result goes
// to beside the listing, or nothing for one that is missing) as it is
// written as, for the entries to be compared with those lines.
void PairWithTarget(Listing& listing, std::string target, std::span<const std::size_t> rows);

// The lines that change, each entry compared with what it was paired with:
// the lines of the listing it replaces, or with a target, the lines of the
// target it is written as.
int CountRewritten(Listing& listing, std::span<const std::size_t> rows, bool against_target = false);

}  // namespace corvenda
