/*
 * Decides whether the default rule re-wraps a listing, from the layout it was read as and the
 * continuation lines the options name, and words what is said of one it leaves. LeftByRule first
 * translates the listing's continuation into the rule's own form; that result serves both to match
 * the options and to pick the hint. LeftWords then puts name, layout and hint together.
 */
#include "run/rule_listings.h"

#include "forms/board.h"
#include "layouts/layout_words.h"
#include "rewrap/continuation.h"

namespace corvenda {
namespace {

constexpr char kKeepLayoutHint[] = "(--keep-layout re-wraps it in its own layout)";

// The continuation lines of the rule's own form that these are, if any.
std::optional<RuleContinuation> AsRuleContinuation(const LayoutContinuation& continuation) {
  // The columns are not looked at, so spaces up to any column count as the rule's unmarked
  // continuation, whose mark is 0.
  if (continuation.style == ContinuationStyle::kSpaces) return RuleContinuation{};
  if (continuation.style == ContinuationStyle::kMarked && IsRuleContinuationMark(continuation.mark)) {
    return RuleContinuation{continuation.mark};
  }
  return std::nullopt;
}

// Either option is enough: --join must recognise the rows it is to undo, and --lines those it
// wrote before.
bool NamedBy(const Options& options, const RuleContinuation& continuation) {
  return options.join == continuation || options.lines == continuation;
}

bool SameRows(const LayoutContinuation& a, const LayoutContinuation& b) {
  return a.style == b.style && a.mark == b.mark && a.mark_column == b.mark_column &&
         a.text_column == b.text_column;
}

// The rows of a board's form without fields, as --for writes them.
bool IsFormsOutput(const LayoutContinuation& continuation) {
  // A shape with fields is passed over, and the columns must match too: text at column 14 after
  // spaces is a form's row, at column 19 it is not.
  for (const Board board : {Board::kSynchronet, Board::kMystic, Board::kEnigma, Board::kMaximus}) {
    const std::optional<FormShape>& shape = ShapeOf(board);
    if (shape && shape->layout.fields.empty() && SameRows(shape->layout.continuation, continuation)) {
      return true;
    }
  }
  return false;
}

std::string ContinuedHint(const LayoutContinuation& continuation,
                          const std::optional<RuleContinuation>& rules) {
  // This comes before the rule's own forms, because a board's rows can also be plain spaces and
  // would otherwise get the --lines hint.
  if (IsFormsOutput(continuation)) return {};
  if (!rules) return kKeepLayoutHint;
  if (rules->mark == 0) return "(--lines re-wraps it)";
  return std::string("(\"--lines=") + rules->mark + "\" re-wraps it)";
}

}  // namespace

std::optional<LeftListing> LeftByRule(const RuleReading& reading, const Options& options) {
  switch (reading.kind) {
    case RuleLayout::kQuickBbs: return std::nullopt;
    // Fields settle it without a look at the options, so --join and --lines do not bring such a
    // listing under the rule.
    case RuleLayout::kFields: return LeftListing{LayoutName(reading.layout) + " layout", kKeepLayoutHint};
    case RuleLayout::kContinued: break;
  }
  const LayoutContinuation& continuation = reading.layout.continuation;
  const std::optional<RuleContinuation> rules = AsRuleContinuation(continuation);
  if (rules && NamedBy(options, *rules)) return std::nullopt;
  return LeftListing{LayoutName(reading.layout) + " layout", ContinuedHint(continuation, rules)};
}

std::string LeftWords(std::string_view name, const LeftListing& left, bool with_hint) {
  std::string words = std::string(name) + ": " + left.layout + ", left as it is";
  if (with_hint && !left.hint.empty()) words += " " + left.hint;
  return words;
}

}  // namespace corvenda
