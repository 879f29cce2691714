// Which listings a run's default rule re-wraps, and what a run says of the
// others. The rule is for QuickBBS listings (layouts/rule_listing.h); a
// listing without fields whose entries continue is the rule's too where
// the run's options name its continuation lines, so that a nightly
// `--lines` run keeps re-wrapping its own output and `--join` undoes it.
#pragma once

#include <optional>
#include <string>

#include "layouts/rule_listing.h"
#include "run/options.h"

namespace corvenda {

// A listing the rule leaves as it is.
struct LeftListing {
  // Its layout in words: "counter layout", "continued layout".
  std::string layout;
  // The mode that re-wraps it, in brackets, or nothing: a board's form
  // keeps its rows as the board reads them.
  std::string hint;
};

// Nothing when the rule re-wraps the listing read so.
std::optional<LeftListing> LeftByRule(const RuleReading& reading, const Options& options);

// "NAME: counter layout, left as it is", with the hint when there is one.
std::string LeftWords(std::string_view name, const LeftListing& left, bool with_hint);

}  // namespace corvenda
