/*
 * Exercises Text through its public operations: cutting, stripping, comparing, joining and
 * upper-casing. Refused calls go through FailureOf, which yields the failure's kind for
 * comparison, so a call that wrongly succeeds shows up as an empty optional.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "base/failure_testing.h"

namespace corvenda {
namespace {

TEST(TextTest, PiecesFollowBasicRules) {
  const Text t("ABCDEF");
  struct Case { int start, count; const char* expected; };
  // Start 6 is the last byte and 7 the first position past it, so the pair brackets the check on
  // start; a count of 0 is accepted at either side of the end.
  for (const Case& c : {Case{1, 3, "ABC"}, Case{4, 10, "DEF"}, Case{6, 1, "F"}, Case{7, 2, ""},
                        Case{100, 0, ""}, Case{2, 0, ""}}) {
    EXPECT_EQ(t.Piece(c.start, c.count), Text(c.expected)) << c.start << "," << c.count;
  }
  EXPECT_EQ(t.From(3), Text("CDEF"));
  EXPECT_EQ(t.From(7), Text());
  EXPECT_EQ(t.Left(0), Text());
  EXPECT_EQ(t.Left(99), t);
}

TEST(TextTest, BadPieceArgumentsFail) {
  const Text t("ABC");
  EXPECT_EQ(FailureOf([&] { t.Piece(0, 1); }), FailureKind::kIllegalFunctionCall);
  EXPECT_EQ(FailureOf([&] { t.Piece(1, -1); }), FailureKind::kIllegalFunctionCall);
  EXPECT_EQ(FailureOf([&] { t.From(0); }), FailureKind::kIllegalFunctionCall);
  EXPECT_EQ(FailureOf([&] { t.Left(-1); }), FailureKind::kIllegalFunctionCall);
  EXPECT_EQ(FailureOf([&] { Text::Spaces(-1); }), FailureKind::kIllegalFunctionCall);
}

TEST(TextTest, StrippingTakesOnlyTheSpaceByte) {
  EXPECT_EQ(Text("  a b  ").StripLeading(), Text("a b  "));
  EXPECT_EQ(Text("  a b  ").StripTrailing(), Text("  a b"));
  EXPECT_EQ(Text("    ").StripLeading(), Text());
  // The tabs at both ends shield the spaces inside them, so neither strip removes anything.
  EXPECT_EQ(Text("\t a \t").StripLeading().StripTrailing(), Text("\t a \t"));
}

TEST(TextTest, EqualityNeedsSameLengthAndBytes) {
  EXPECT_NE(Text("ab"), Text("ab "));
  // The explicit length 3 keeps the zero byte and what follows; built from the bare literal, the
  // string would end at "a".
  EXPECT_EQ(Text(std::string("a\0b", 3)), Text(std::string("a\0b", 3)));
  EXPECT_NE(Text(std::string("a\0b", 3)), Text("a"));
}

TEST(TextTest, NeverGrowsPastTheLimit) {
  const Text full = Text::Spaces(Text::kMaxLength);
  EXPECT_EQ(full.Length(), 32767);
  // 32,766 + 1 lands exactly on the limit, and the next line goes one byte beyond it.
  EXPECT_EQ((Text::Spaces(32766) + Text("x")).Length(), 32767);
  EXPECT_EQ(FailureOf([&] { full + Text("x"); }), FailureKind::kStringTooLong);
  EXPECT_EQ(FailureOf([] { Text::Spaces(32768); }), FailureKind::kStringTooLong);
  EXPECT_EQ(FailureOf([] { Text(std::string(32768, 'x')); }), FailureKind::kStringTooLong);
  Text grown("abc");
  EXPECT_EQ(FailureOf([&] { grown += full; }), FailureKind::kStringTooLong);
  EXPECT_EQ(grown, Text("abc")) << "a failed join leaves the text as it was";
}

TEST(TextTest, UpperCasesOnlyAsciiLetters) {
  // The braces come right after z in ASCII, so they catch a range test that runs too far, and \x82
  // checks that a byte above 127 stays as it is.
  EXPECT_EQ(Text("c:\\bbs\\n\x82w{z}").UpperAscii(), Text("C:\\BBS\\N\x82W{Z}"));
}

}  // namespace
}  // namespace corvenda
