/*
 * Checks the byte searches and the bit masks against plain loops that look at one byte at a time.
 * Two of the tests fill random buffers from a generator with a fixed seed, so a failing round,
 * named in the message, comes back with the same bytes on the next run. The third uses a fixed
 * buffer for bytes on both sides of 128, where signed and unsigned comparison differ.
 */
#include "base/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace corvenda {
namespace {

// Bytes drawn mostly from the ones searched for, at every length up to a few
// steps and from every start within a step, so that each match falls on
// every lane, on a step's edge and in the tail; compared with a byte loop.
TEST(ByteScanTest, FindsWhatAByteLoopFinds) {
  std::mt19937 random(7);
  // The length is passed because the literal holds a NUL, at which the constructor for C strings
  // would stop.
  const std::string alphabet("\r\0\x1a  ab\x80\xff", 10);
  for (int round = 0; round < 4000; ++round) {
    // Runs of spaces as well as runs of other bytes.
    std::string bytes(random() % 70, round % 3 == 0 ? ' ' : 'x');
    for (char& byte : bytes) {
      if (random() % 4 == 0) byte = alphabet[random() % alphabet.size()];
    }
    // The remainder never exceeds the size, so `begin` stays within the buffer: for 40 bytes, 40 %
    // 17 is 6 and the start is 0 to 6.
    const char* begin = bytes.data() + (bytes.empty() ? 0 : random() % (bytes.size() % 17 + 1));
    const char* end = bytes.data() + bytes.size();

    // 1 and 128 are the ends of the range FindBelow accepts; 14 and 27 make carriage return and
    // Ctrl-Z the highest bytes found.
    for (const unsigned char limit : {1, 14, 27, 128}) {
      const char* first = begin;
      while (first < end && static_cast<unsigned char>(*first) >= limit) ++first;
      // Offsets are compared rather than pointers, which would be printed as C strings; the plus
      // prints the limit as a number.
      EXPECT_EQ(FindBelow(begin, end, limit) - begin, first - begin) << round << " " << +limit;
    }

    const char* other = begin;
    while (other < end && *other == ' ') ++other;
    EXPECT_EQ(SkipPast(begin, end, ' ') - begin, other - begin) << round;

    const char* pair = begin;
    while (end - pair >= 2 && !(pair[0] == ' ' && pair[1] == ' ')) ++pair;
    // Without a pair the loop stops one byte short of the end, while the search answers `end`.
    if (end - pair < 2) pair = end;
    EXPECT_EQ(FindPairOf(begin, end, ' ') - begin, pair - begin) << round;
    EXPECT_EQ(HasPairOf(begin, end, ' '), pair != end) << round;

    // The space is also the pair's byte, so in that case a lone space must already be found.
    for (const char single : {'a', '\x80', ' '}) {
      const char* either = begin;
      while (either < end && *either != single && !(end - either >= 2 && either[0] == ' ' && either[1] == ' ')) {
        ++either;
      }
      EXPECT_EQ(FindPairOfOr(begin, end, ' ', single) - begin, either - begin) << round << " " << single;
    }
  }
}

// The masks of random buffers, and every question asked of them over random
// spans, against the bytes looked at one by one.
TEST(ByteMaskTest, TellsWhatTheBytesSay) {
  std::mt19937 random(19);
  const std::string alphabet("\r\n\0\x1a\x1b\t  ab\x80\xff", 12);
  // Shared by all rounds, so a short buffer after a long one also shows that no old marks survive.
  ByteMask stops, spaces;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 300, round % 2 == 0 ? ' ' : 'x');
    for (char& byte : bytes) {
      if (random() % 3 == 0) byte = alphabet[random() % alphabet.size()];
    }
    MarkBytes(bytes.data(), bytes.size(), stops, spaces);
    const auto space = [&](std::size_t i) { return bytes[i] == ' '; };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // ASSERT ends the test here, since the questions below rest on these marks.
      ASSERT_EQ(stops.At(i), static_cast<unsigned char>(bytes[i]) <= 26) << round << " " << i;
      ASSERT_EQ(spaces.At(i), space(i)) << round << " " << i;
    }
    for (int span = 0; span < 20; ++span) {
      // Both ends may equal the size, so empty spans are asked about too.
      const std::size_t from = random() % (bytes.size() + 1);
      const std::size_t to = from + random() % (bytes.size() - from + 1);
      std::size_t set = from, clear = from;
      while (set < to && !space(set)) ++set;
      while (clear < to && space(clear)) ++clear;
      EXPECT_EQ(spaces.NextSet(from, to), set) << round;
      EXPECT_EQ(spaces.NextClear(from, to), clear) << round;
      EXPECT_EQ(spaces.AnySet(from, to), set < to) << round;
      std::size_t start = to;
      while (start > from && space(start - 1)) --start;
      EXPECT_EQ(spaces.RunStart(from, to), start) << round << " " << from << " " << to;
      bool pair = false;
      // Both bytes must lie inside the span; a pair that straddles `to` does not count.
      for (std::size_t i = from; i + 1 < to; ++i) pair = pair || (space(i) && space(i + 1));
      EXPECT_EQ(spaces.AnyPair(from, to), pair) << round << " " << from << " " << to;
      // Near the buffer's end the marks past the last byte must read as clear, so `bits` leaves
      // them zero.
      if (from < bytes.size()) {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 64 && from + i < bytes.size(); ++i) {
          bits |= static_cast<std::uint64_t>(space(from + i)) << i;
        }
        EXPECT_EQ(spaces.Bits(from), bits) << round << " " << from;
      }
    }
  }
}

TEST(ByteScanTest, BytesWithTheTopBitSetAreThemselves) {
  const std::string bytes = std::string(20, '\x7f') + "\xff\xfe" + std::string(20, '\x80');
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  EXPECT_EQ(FindBelow(begin, end, 127), end) << "a byte of 128 and more is never below";
  EXPECT_EQ(FindBelow(begin + 19, end, 128) - begin, 19);
  EXPECT_EQ(FindBelow(begin + 20, end, 128), end);
  EXPECT_TRUE(HasPairOf(begin, end, '\x80'));
  // The one 0xff stands beside 0xfe, which differs from it in a single bit.
  EXPECT_FALSE(HasPairOf(begin, end, '\xff'));
  EXPECT_EQ(SkipPast(begin, end, '\x7f') - begin, 20);
}

}  // namespace
}  // namespace corvenda
