/*
 * Feeds literal command tails to the tail reader and compares what comes back: the normalized
 * text, the indent or the kind of failure. The indent tests go through IndentOf, which normalizes
 * first, so a tail such as 1d2 reaches the number scanner in capitals.
 */
#include "run/command_tail.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure_testing.h"

namespace corvenda {
namespace {

Real IndentOf(std::string_view tail) { return ReadSecondLineIndent(NormalizeCommandTail(tail)); }

TEST(CommandTailTest, Normalizes) {
  EXPECT_EQ(NormalizeCommandTail("   abc Z\t "), Text("ABC Z\t "));
  EXPECT_EQ(NormalizeCommandTail("5\r7"), Text("5"));
  // The literal is split so that \0 does not take the 7 in as an octal digit; the length 3 carries
  // the NUL into the string.
  EXPECT_EQ(NormalizeCommandTail(std::string("5\0" "7", 3)), Text("5"));
  EXPECT_EQ(NormalizeCommandTail("\t?"), Text("\t?"));
}

TEST(CommandTailTest, ReadsTheIndent) {
  struct Case { const char* tail; Real indent; };
  // &HFFFF is read as -1 and so gives 0, while &H10000 is past 16 bits and stays 65536.
  for (const Case& c : {
           Case{"", 0}, Case{"5", 5}, Case{"   5", 5}, Case{"5x", 5}, Case{"-3", 0},
           Case{"2.5", 2.5f}, Case{"1 2", 12}, Case{"1E2", 100}, Case{"1d2", 100},
           Case{"1e+2", 100}, Case{"1 e 2", 100}, Case{"&H10", 16}, Case{"&h10", 16},
           Case{"&HFFFF", 0}, Case{"&H7FFF", 32767}, Case{"&H8000", 0}, Case{"&H10000", 65536},
           Case{"&HFFFFFFFF", 4294967296.0f}, Case{"&O17", 15}, Case{"&17", 15}, Case{"&18", 1},
           Case{"&H", 0}, Case{"&O", 0}, Case{"&", 0}, Case{"& H10", 0}, Case{"?", 0},
           Case{"??", 0}, Case{"? 5", 0}, Case{"x5", 0}, Case{"+7", 7}, Case{".5", 0.5f},
           Case{"5.", 5}, Case{"1.2.3", 1.2f}, Case{"1E", 1}, Case{"1E-50", 0},
           Case{"3.4E38", 3.4e38f}, Case{"5!", 5}, Case{"5#", 5}, Case{"5%", 5},
           Case{"32767%", 32767}, Case{"-32768%", 0}, Case{"2147483647&", 2147483648.0f},
           Case{"&HFFFF%", 0}, Case{"5%x", 5}, Case{"\t \n5", 5}, Case{"0000000000013", 13},
       }) {
    EXPECT_EQ(IndentOf(c.tail), c.indent) << "tail [" << c.tail << "]";
  }
}

TEST(CommandTailTest, FailsOnNumbersThatDoNotFit) {
  // Size and type mark are judged before a negative number becomes 0, so -1E39 and -32769% fail;
  // 1E2% fails because its exponent makes it not whole.
  for (const char* tail : {"1E39", "-1E39", "1E99999999999999999999", "3.5E38", "32768%", "-32769%",
                           "1.5%", "1E2%", "2147483648&", "1.0&", "&H100000000", "&O77777777777",
                           "&HFFFFFFFF&"}) {
    EXPECT_EQ(FailureOf([&] { IndentOf(tail); }), FailureKind::kOverflow) << "tail [" << tail << "]";
  }
}

}  // namespace
}  // namespace corvenda
