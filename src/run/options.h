// The options of the command tail. A word of the tail (words are parted by
// spaces) that begins with "--", with "-" and a letter, or with "/" is an
// option word, since no number starts that way; every other word belongs to
// the number, which keeps its own rules (run/command_tail.h). Options are
// matched without regard to letter case and may stand before or after the
// number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forms/board.h"
#include "listing/listing_limits.h"
#include "rewrap/continuation.h"

namespace corvenda {

// --color=auto|always|never: whether what the program adds to its output
// (the report of --check and --diff) is coloured. auto: on a terminal only.
enum class ColourChoice { kAuto, kAlways, kNever };

struct Options {
  // --check: report the listings a run would change, store nothing.
  bool check = false;
  // --diff: show how a run would change each listing, store nothing.
  bool diff = false;
  // --all-rows: carry the re-wrap through every screen row.
  bool all_rows = false;
  // --help, -h, -? or /?: the usage screen and the options.
  bool help = false;
  // --color=WHEN, when given; the value keeps its case, as an option's
  // value does, and only the lower-case words are known.
  std::optional<ColourChoice> colour;
  bool version = false;
  // --quiet or -q: nothing shown when all goes well.
  bool quiet = false;
  // --join[=C]: continuation lines, plain or marked by C, are joined to
  // the entry above them before the rule applies.
  std::optional<RuleContinuation> join;
  // --lines[=C]: the rows after the first are stored as continuation lines
  // of that kind, which are read and joined first unless --join names
  // another kind.
  std::optional<RuleContinuation> lines;
  // --max-lines=N, when given: the most lines a listing may hold; 0 for
  // no limit. Without it, the default rule's limit holds where the rule
  // re-wraps (kDefaultMaxLines), and the other modes have none.
  std::optional<int> max_lines;
  // --layout: report the layout of each listing, store nothing.
  bool layout = false;
  // --keep-layout: re-wrap every listing in its own layout.
  bool keep_layout = false;
  // --quickbbs: the default rule re-wraps every listing, whatever its
  // layout, as it did before it looked at layouts.
  bool quickbbs = false;
  // --files: report each listing against its area's files, store nothing.
  bool files = false;
  // --add-files: an entry for each file of the area no entry names, before
  // the mode's own work.
  bool add_files = false;
  // --drop-missing: the entries whose file is not there taken out, before
  // the mode's own work.
  bool drop_missing = false;
  // --width=N: the last column a row of --keep-layout, or of a form, may
  // reach.
  std::optional<int> width;
  // --unwrap: every entry as one line.
  bool unwrap = false;
  // --for=NAME: the form that board's import reads whole.
  std::optional<Board> form;
  // --to=FILE: the result of --for or --unwrap goes beside each listing
  // under this DOS name, and the listing stays as it is.
  std::string to;
  // The first option word the program does not know, as it was typed;
  // empty when there is none, or when a refusal came before it.
  std::string unknown;
  // Why an option the program knows was refused, given where it does not
  // apply or with a value it does not take: the words the run says, naming
  // the option as it was typed. Empty when there is none, or when an
  // unknown word came before it.
  std::string refusal;
  // The tail without its option words: the words of the number, each as it
  // was typed, parted by single spaces.
  std::string rest;

  friend bool operator==(const Options&, const Options&) = default;
  // Whether the tail is refused: nothing is opened, and the status is 2.
  bool refused() const { return !unknown.empty() || !refusal.empty(); }
  // What the run says of a refused tail.
  std::string refusal_words() const {
    return refusal.empty() ? "Unknown option: " + unknown : refusal;
  }
  bool stores() const { return !check && !diff && !layout && !files; }
  // Whether the listings are changed by their areas' files first.
  bool edits_entries() const { return add_files || drop_missing; }
  // Whether a run writes its listings anew: in a board's form, or unwrapped.
  bool rewrites() const { return form || unwrap; }
  // The last column a re-flowed row may reach: an 80-column screen never
  // wraps it.
  int row_width() const { return width.value_or(kDefaultWidth); }
  static constexpr int kDefaultWidth = 79;
  // The continuation lines that are joined as a listing is read.
  std::optional<RuleContinuation> joined() const { return join ? join : lines; }
};

// `tail` as DOS passes it, up to its CR.
Options ReadOptions(std::string_view tail);

}  // namespace corvenda
