/*
 * Checks which listings the default rule leaves and the exact words said of them, by running a
 * table of readings and options through LeftByRule and then LeftWords. An expected text means the
 * listing is left, and its absence means the rule re-wraps it. The cases pair each kind of
 * continuation with options that name it, name another or name none.
 */
#include "run/rule_listings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvenda {
namespace {

// The default text column matters: with 19 the rows are not those of a board's form, so the
// expected hint appears. The cases for a board's rows pass their own columns, where the hint must
// be empty.
RuleReading Continued(ContinuationStyle style, char mark = 0, int mark_column = 0, int text_column = 19) {
  RuleReading reading;
  reading.kind = RuleLayout::kContinued;
  reading.layout.continuation = {style, mark, mark_column, text_column};
  return reading;
}

// Join comes first and lines second; both are optional values of the same type, so swapped
// arguments would compile and test the wrong option.
Options With(std::optional<RuleContinuation> join, std::optional<RuleContinuation> lines) {
  Options options;
  options.join = join;
  options.lines = lines;
  return options;
}

struct HintCase {
  const char* what;
  RuleReading reading;
  Options options;
  // What the run says, or nothing where the rule re-wraps the listing.
  std::optional<std::string> said;
};

TEST(LeftByRuleTest, LeavesWhatNoOptionNamesAndSaysWhatReWrapsIt) {
  // The unmarked continuation has mark 0, which is how a bare --join or --lines is told from one
  // given with "|".
  const RuleContinuation plain{}, bar{'|'};
  RuleReading fields;
  // The continuation mark set below is the one --lines names in this listing's case, which shows
  // that the fields outweigh a matching option.
  fields.kind = RuleLayout::kFields;
  fields.layout.fields = {{FieldKind::kCounter, 15}};
  fields.layout.continuation = {ContinuationStyle::kMarked, '|', 32, 34};
  // Three cases are easily mixed up. Spaces under --lines=| are left, as mark 0 is not "|", and
  // the hint names the bare --lines. The same spaces under --join --lines=| are re-wrapped,
  // because --join names them. Box drawing is a marked style whose mark the rule does not accept,
  // so the hint falls back to --keep-layout.
  const HintCase cases[] = {
      {"QuickBBS", RuleReading{}, Options(), std::nullopt},
      {"fields, whatever the options", fields, With(plain, bar),
       "A: counter layout, left as it is (--keep-layout re-wraps it in its own layout)"},
      {"spaces", Continued(ContinuationStyle::kSpaces), Options(),
       "A: continued layout, left as it is (--lines re-wraps it)"},
      {"spaces under --lines", Continued(ContinuationStyle::kSpaces), With(std::nullopt, plain), std::nullopt},
      {"spaces under --join", Continued(ContinuationStyle::kSpaces), With(plain, std::nullopt), std::nullopt},
      {"spaces under --lines=|", Continued(ContinuationStyle::kSpaces), With(std::nullopt, bar),
       "A: continued layout, left as it is (--lines re-wraps it)"},
      {"marked", Continued(ContinuationStyle::kMarked, '|', 17), Options(),
       "A: continued layout, left as it is (\"--lines=|\" re-wraps it)"},
      {"marked under --lines=|", Continued(ContinuationStyle::kMarked, '|', 17), With(std::nullopt, bar),
       std::nullopt},
      {"marked under --join=|", Continued(ContinuationStyle::kMarked, '|', 17), With(bar, std::nullopt),
       std::nullopt},
      {"marked under --join --lines=|", Continued(ContinuationStyle::kMarked, '|', 17), With(plain, bar),
       std::nullopt},
      {"spaces under --join --lines=|", Continued(ContinuationStyle::kSpaces), With(plain, bar), std::nullopt},
      {"marked by another mark", Continued(ContinuationStyle::kMarked, '+', 17), With(std::nullopt, bar),
       "A: continued layout, left as it is (\"--lines=+\" re-wraps it)"},
      {"marked by box drawing, which the rule never writes", Continued(ContinuationStyle::kMarked, '\xb3', 17),
       Options(), "A: continued layout, left as it is (--keep-layout re-wraps it in its own layout)"},
      {"tabs", Continued(ContinuationStyle::kTabs), With(plain, std::nullopt),
       "A: continued layout, left as it is (--keep-layout re-wraps it in its own layout)"},
      {"one space", Continued(ContinuationStyle::kOneSpace, 0, 0, 2), Options(),
       "A: continued layout, left as it is (--keep-layout re-wraps it in its own layout)"},
      {"synchronet's rows", Continued(ContinuationStyle::kMarked, '|', 13, 15), Options(),
       "A: continued layout, left as it is"},
      {"mystic's rows", Continued(ContinuationStyle::kSpaces, 0, 0, 14), Options(),
       "A: continued layout, left as it is"},
      {"mystic's rows under --lines", Continued(ContinuationStyle::kSpaces, 0, 0, 14), With(std::nullopt, plain),
       std::nullopt},
  };
  for (const HintCase& c : cases) {
    const std::optional<LeftListing> left = LeftByRule(c.reading, c.options);
    // A mismatch ends the test here, before a missing value could be read below; later cases are
    // then not run.
    ASSERT_EQ(left.has_value(), c.said.has_value()) << c.what;
    if (!left) continue;
    EXPECT_EQ(LeftWords("A", *left, true), *c.said) << c.what;
    // Without the hint the words must stop after "left as it is", also for cases that have a hint
    // to give.
    EXPECT_EQ(LeftWords("A", *left, false), "A: " + left->layout + ", left as it is") << c.what;
  }
}

}  // namespace
}  // namespace corvenda
