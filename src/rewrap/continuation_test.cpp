/*
 * Checks the edges of the continuation rules: which lines each form takes and what text it yields,
 * which bytes can be marks, and how a join treats spaces and the length limit.
 */
#include "rewrap/continuation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/failure.h"

namespace corvenda {
namespace {

TEST(ContinuationTest, DecidesWhichLinesAreOfEachForm) {
  struct Case {
    std::string line;
    RuleContinuation form;
    std::optional<std::string> text;
  };
  // One marked line is read under both forms: the plain form keeps '|' as part of the text, the
  // marked form strips it. Twelve spaces fall one short of plain.
  const Case cases[] = {
      {"             more words", {}, "more words"},
      {"                  & more", {}, "& more"},
      {"            12 spaces, then text", {}, std::nullopt},
      {"NAME.ZIP     a description", {}, std::nullopt},
      {"                    ", {}, std::nullopt},
      {"", {}, std::nullopt},
      {"                               | marked", {}, "| marked"},
      {"                               | marked", {'|'}, "marked"},
      {"  |  two spaces after", {'|'}, "two spaces after"},
      {" | - next", {'|'}, "- next"},
      {"    |no space after", {'|'}, std::nullopt},
      {"|    no space before", {'|'}, std::nullopt},
      {"    |    ", {'|'}, std::nullopt},
      {"    + other mark", {'|'}, std::nullopt},
      {"NAME.ZIP | text", {'|'}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::string_view> text = ContinuationText(c.line, c.form);
    EXPECT_EQ(text ? std::optional<std::string>(*text) : std::nullopt, c.text)
        << "[" << c.line << "]";
  }
}

TEST(ContinuationTest, MarksArePrintablePunctuation) {
  for (const char c : std::string("|+:;-*#~!/\\")) EXPECT_TRUE(IsRuleContinuationMark(c)) << c;
  // 0x7F is the first byte past the accepted range; failures print numbers, as some of these bytes
  // are invisible.
  for (const char c : std::string(" aZ09\t\x7f\x80")) EXPECT_FALSE(IsRuleContinuationMark(c)) << int(c);
}

TEST(ContinuationTest, AJoinDropsTheTrailingSpacesAboveAndAddsOne) {
  Text above("NAME.ZIP     first row   ");
  JoinContinuation(above, "second row");
  EXPECT_EQ(above.Bytes(), "NAME.ZIP     first row second row");
  // Five bytes short: a space and "four" fill it exactly, so even "x", needing two bytes, must
  // then fail.
  Text full(std::string(Text::kMaxLength - 5, 'x'));
  JoinContinuation(full, "four");
  EXPECT_EQ(full.Length(), Text::kMaxLength);
  EXPECT_THROW(JoinContinuation(full, "x"), Failure);
}

}  // namespace
}  // namespace corvenda
