// Searches of a run of bytes that look at many bytes at a time.
//
// A listing line is searched for its end (the control bytes first, as one
// test) and, once re-wrapped, for runs of spaces: both over every byte of
// every line, so both take 16 bytes a step
// (vector registers on GCC and Clang, eight-byte words elsewhere) instead
// of one, and neither calls into the library for a run of a few hundred.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvenda {

// The first byte of [begin, end) whose value is below `limit` (1 to 128);
// `end` when none is.
const char* FindBelow(const char* begin, const char* end, unsigned char limit);

// The first byte of [begin, end) that is not `byte`; `end` when all are.
const char* SkipPast(const char* begin, const char* end, char byte);

// The first of the first two bytes in a row in [begin, end) that are both
// `byte`; `end` when no two are.
const char* FindPairOf(const char* begin, const char* end, char byte);

// Whether two bytes in a row in [begin, end) are both `byte`.
bool HasPairOf(const char* begin, const char* end, char byte);

// The first byte of [begin, end) that is `single`, or that is the first of
// two in a row that are both `pair`; `end` when none is.
const char* FindPairOfOr(const char* begin, const char* end, char pair, char single);

// One bit per byte of a buffer, bit i of word i / 64 for byte i: which bytes
// have a property. Questions about a span of bytes are answered from the
// words, 64 bytes at a time. Bits past the buffer's end are clear.
class ByteMask {
 public:
  bool At(std::size_t i) const { return (words_[i / 64] >> (i % 64)) & 1; }
  // The first byte in [from, to) that is set, or clear; `to` when none is.
  std::size_t NextSet(std::size_t from, std::size_t to) const { return Next(from, to, 0); }
  std::size_t NextClear(std::size_t from, std::size_t to) const { return Next(from, to, ~0ull); }
  // The first byte of the run of set bytes that ends just before `end`,
  // looking no further back than `floor`: `end` when byte end - 1 is clear.
  std::size_t RunStart(std::size_t floor, std::size_t end) const;
  bool AnySet(std::size_t from, std::size_t to) const { return NextSet(from, to) < to; }
  // The 64 marks from byte `from` on, bit 0 for byte `from`: read without a
  // branch, for questions whose answer is mostly near.
  std::uint64_t Bits(std::size_t from) const {
    const std::size_t index = from / 64;
    const unsigned shift = from % 64;
    // Shifted in two steps, so that a shift of 0 takes nothing from the next.
    return (words_[index] >> shift) | ((words_[index + 1] << 1) << (63 - shift));
  }
  // Whether two bytes in a row in [from, to) are both set.
  bool AnyPair(std::size_t from, std::size_t to) const;

  std::vector<std::uint64_t>& words() { return words_; }

 private:
  std::size_t Next(std::size_t from, std::size_t to, std::uint64_t flip) const;

  std::vector<std::uint64_t> words_;
};

// In one pass over [begin, begin + size): the bytes below Ctrl-Z + 1 (the
// control bytes at which a line or the content may stop) into `stops`, the
// spaces into `spaces`. 32 bytes a step where the processor can, 16 where
// it has SSE2, two words of 8 elsewhere.
void MarkBytes(const char* begin, std::size_t size, ByteMask& stops, ByteMask& spaces);

// Asked for every line: defined here so that they are inlined.
inline std::size_t ByteMask::Next(std::size_t from, std::size_t to, std::uint64_t flip) const {
  if (from >= to) return to;
  std::size_t index = from / 64;
  std::uint64_t word = (words_[index] ^ flip) & (~0ull << (from % 64));
  while (word == 0) {
    if (++index * 64 >= to) return to;
    word = words_[index] ^ flip;
  }
  const std::size_t found = index * 64 + static_cast<std::size_t>(std::countr_zero(word));
  return found < to ? found : to;
}

inline std::size_t ByteMask::RunStart(std::size_t floor, std::size_t end) const {
  std::size_t at = end;
  while (at > floor) {
    // The set bits just below `at`, as leading ones of the word they are in.
    const std::size_t index = (at - 1) / 64;
    const unsigned used = static_cast<unsigned>((at - 1) % 64) + 1;
    const std::uint64_t below = words_[index] << (64 - used);
    const auto ones = static_cast<std::size_t>(std::countl_one(below));
    if (ones < used) return std::max(floor, at - ones);
    at -= used;
  }
  return floor;
}

inline bool ByteMask::AnyPair(std::size_t from, std::size_t to) const {
  if (to - from < 2 || from >= to) return false;
  // Bit i of a word's pairs: bytes i and i + 1 both set. MarkBytes leaves a
  // word past the last byte's, so every word has one after it.
  const std::uint64_t* words = words_.data();
  const auto pairs = [words](std::size_t index) {
    return words[index] & ((words[index] >> 1) | (words[index + 1] << 63));
  };
  // Byte i from `from` on, byte i + 1 before `to`.
  const std::size_t last = to - 2;
  const std::size_t first_index = from / 64, last_index = last / 64;
  const std::uint64_t head = pairs(first_index) & (~0ull << (from % 64));
  const std::uint64_t last_bits = ~0ull >> (63 - last % 64);
  if (first_index == last_index) return (head & last_bits) != 0;
  if (head != 0) return true;
  for (std::size_t index = first_index + 1; index < last_index; ++index) {
    if (pairs(index) != 0) return true;
  }
  return (pairs(last_index) & last_bits) != 0;
}

}  // namespace corvenda
