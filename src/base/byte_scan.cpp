#include "base/byte_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace corvenda {
namespace {

constexpr std::size_t kStep = 16;

#if defined(__SSE2__) || defined(_M_X64)

// Sixteen bytes in a register: a comparison sets the lanes that match, and
// the mask of their top bits says which.
__m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

__m128i Equal(__m128i block, char byte) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(byte)); }

std::size_t FirstLane(__m128i lanes) {
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(lanes));
  return mask == 0 ? kStep : static_cast<std::size_t>(std::countr_zero(mask));
}

std::size_t FirstOf(const char* at, char a, char b, char c) {
  const __m128i block = Load(at);
  return FirstLane(_mm_or_si128(_mm_or_si128(Equal(block, a), Equal(block, b)), Equal(block, c)));
}

std::size_t FirstPairOf(const char* at, char byte) {
  return FirstLane(_mm_and_si128(Equal(Load(at), byte), Equal(Load(at + 1), byte)));
}

std::size_t FirstOtherThan(const char* at, char byte) {
  const __m128i all = _mm_cmpeq_epi8(Load(at), Load(at));
  return FirstLane(_mm_xor_si128(Equal(Load(at), byte), all));
}

#else

// Two eight-byte words at a time, each byte compared without a branch: the
// top bit of a byte of Matches is set exactly where the word holds `byte`.
std::uint64_t Word(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

std::uint64_t Matches(std::uint64_t word, char byte) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t differs = word ^ (0x0101010101010101ull * static_cast<unsigned char>(byte));
  return ~(((differs & kLow7) + kLow7) | differs | kLow7);
}

std::size_t FirstMatch(std::uint64_t matches) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(matches)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(matches)) / 8;
  }
}

template <typename Test>
std::size_t FirstInWords(const char* at, Test test) {
  if (const std::uint64_t low = test(at)) return FirstMatch(low);
  if (const std::uint64_t high = test(at + 8)) return 8 + FirstMatch(high);
  return kStep;
}

std::size_t FirstOf(const char* at, char a, char b, char c) {
  return FirstInWords(at, [=](const char* word_at) {
    const std::uint64_t word = Word(word_at);
    return Matches(word, a) | Matches(word, b) | Matches(word, c);
  });
}

std::size_t FirstPairOf(const char* at, char byte) {
  return FirstInWords(at, [=](const char* word_at) {
    return Matches(Word(word_at), byte) & Matches(Word(word_at + 1), byte);
  });
}

std::size_t FirstOtherThan(const char* at, char byte) {
  return FirstInWords(at, [=](const char* word_at) {
    return ~Matches(Word(word_at), byte) & 0x8080808080808080ull;
  });
}

#endif

}  // namespace

// Each search takes whole steps while they fit, then one last step that ends
// at `end`, overlapping the step before: the bytes it looks at again matched
// nothing there. Only a run shorter than a step is looked at byte by byte.
template <typename FirstIn>
const char* FindFirst(const char* begin, const char* end, std::size_t reach, FirstIn first_in) {
  const auto step = static_cast<std::ptrdiff_t>(kStep + reach);
  if (end - begin < step) return nullptr;
  for (const char* at = begin;; at += kStep) {
    if (end - at < step) at = end - step;
    const std::size_t lane = first_in(at);
    if (lane < kStep) return at + lane;
    if (at == end - step) return end;
  }
}

const char* FindAnyOf(const char* begin, const char* end, char a, char b, char c) {
  if (const char* found = FindFirst(begin, end, 0, [=](const char* at) { return FirstOf(at, a, b, c); })) {
    return found;
  }
  const char* at = begin;
  while (at < end && *at != a && *at != b && *at != c) ++at;
  return at;
}

const char* SkipPast(const char* begin, const char* end, char byte) {
  if (const char* found = FindFirst(begin, end, 0, [=](const char* at) { return FirstOtherThan(at, byte); })) {
    return found;
  }
  const char* at = begin;
  while (at < end && *at == byte) ++at;
  return at;
}

bool HasPairOf(const char* begin, const char* end, char byte) {
  // A step looks at the byte after its sixteen as well.
  if (const char* found = FindFirst(begin, end, 1, [=](const char* at) { return FirstPairOf(at, byte); })) {
    return found != end;
  }
  for (const char* at = begin; end - at >= 2; ++at) {
    if (at[0] == byte && at[1] == byte) return true;
  }
  return false;
}

}  // namespace corvenda
