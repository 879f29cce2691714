// Searches of a run of bytes that look at many bytes at a time.
//
// A listing line is searched for its end (the control bytes first, as one
// test) and, once re-wrapped, for runs of spaces: both over every byte of
// every line, so both take 16 bytes a step
// (vector registers on GCC and Clang, eight-byte words elsewhere) instead
// of one, and neither calls into the library for a run of a few hundred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvenda {

// The first byte of [begin, end) whose value is below `limit` (1 to 128);
// `end` when none is.
const char* FindBelow(const char* begin, const char* end, unsigned char limit);

// The first byte of [begin, end) that is not `byte`; `end` when all are.
const char* SkipPast(const char* begin, const char* end, char byte);

// Whether two bytes in a row in [begin, end) are both `byte`.
bool HasPairOf(const char* begin, const char* end, char byte);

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
  // Whether two bytes in a row in [from, to) are both set.
  bool AnyPair(std::size_t from, std::size_t to) const;

  std::vector<std::uint64_t>& words() { return words_; }

 private:
  std::size_t Next(std::size_t from, std::size_t to, std::uint64_t flip) const;

  std::vector<std::uint64_t> words_;
};

// In one pass over [begin, begin + size): the bytes below Ctrl-Z + 1 (the
// control bytes at which a line or the content may stop) into `stops`, the
// spaces into `spaces`.
void MarkBytes(const char* begin, std::size_t size, ByteMask& stops, ByteMask& spaces);

}  // namespace corvenda
