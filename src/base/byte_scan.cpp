#include "base/byte_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if (defined(__SSE2__) || defined(_M_X64)) && !defined(CORVENDA_WORD_SCAN)
#define CORVENDA_SSE2_SCAN
#include <emmintrin.h>
#if defined(__GNUC__) && defined(__x86_64__) && !defined(CORVENDA_NO_AVX2)
// Marking whole buffers takes 32 bytes a step where the processor can.
#define CORVENDA_AVX2_MARKS
#include <immintrin.h>
#endif
#endif

namespace corvenda {
namespace {

constexpr std::size_t kStep = 16;

#if defined(CORVENDA_SSE2_SCAN)

// Sixteen bytes in a register: a comparison sets the lanes that match, and
// the mask of their top bits says which.
__m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

__m128i Equal(__m128i block, char byte) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(byte)); }

std::size_t FirstLane(__m128i lanes) {
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(lanes));
  return mask == 0 ? kStep : static_cast<std::size_t>(std::countr_zero(mask));
}

// Lanes of a byte at most `most`: the unsigned minimum leaves those alone.
std::size_t FirstAtMost(const char* at, unsigned char most) {
  const __m128i block = Load(at);
  return FirstLane(_mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(static_cast<char>(most))), block));
}

std::size_t FirstPairOf(const char* at, char byte) {
  return FirstLane(_mm_and_si128(Equal(Load(at), byte), Equal(Load(at + 1), byte)));
}

std::size_t FirstPairOfOr(const char* at, char pair, char single) {
  const __m128i block = Load(at);
  return FirstLane(
      _mm_or_si128(_mm_and_si128(Equal(block, pair), Equal(Load(at + 1), pair)), Equal(block, single)));
}

std::size_t FirstOtherThan(const char* at, char byte) {
  const __m128i all = _mm_cmpeq_epi8(Load(at), Load(at));
  return FirstLane(_mm_xor_si128(Equal(Load(at), byte), all));
}

// The two masks of 64 bytes: four loads, each compared twice.
void MarkWord(const char* at, std::uint64_t& stops, std::uint64_t& spaces) {
  const __m128i limit = _mm_set1_epi8(26);
  stops = 0;
  spaces = 0;
  for (int lane = 0; lane < 4; ++lane) {
    const __m128i block = Load(at + 16 * lane);
    const auto low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, limit), block)));
    const auto blank = static_cast<unsigned>(_mm_movemask_epi8(Equal(block, ' ')));
    stops |= static_cast<std::uint64_t>(low) << (16 * lane);
    spaces |= static_cast<std::uint64_t>(blank) << (16 * lane);
  }
}

#if defined(CORVENDA_AVX2_MARKS)

__attribute__((target("avx2"))) std::uint64_t MarksOf(__m256i low, __m256i high) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// MarkWord over `blocks` whole blocks of 64 bytes, two loads a block.
__attribute__((target("avx2"))) void MarkWordsAvx2(const char* begin, std::size_t blocks, std::uint64_t* stops,
                                                   std::uint64_t* spaces) {
  const __m256i limit = _mm256_set1_epi8(26);
  const __m256i blank = _mm256_set1_epi8(' ');
  for (std::size_t block = 0; block < blocks; ++block) {
    const char* at = begin + 64 * block;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    stops[block] = MarksOf(_mm256_cmpeq_epi8(_mm256_min_epu8(low, limit), low),
                           _mm256_cmpeq_epi8(_mm256_min_epu8(high, limit), high));
    spaces[block] = MarksOf(_mm256_cmpeq_epi8(low, blank), _mm256_cmpeq_epi8(high, blank));
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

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

// The top bit of a byte is set exactly where the byte is at most `most`
// (below 128): its low seven bits plus 127 - most carry into the top bit
// only when they are more, and never into the next byte.
std::size_t FirstAtMost(const char* at, unsigned char most) {
  return FirstInWords(at, [=](const char* word_at) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t word = Word(word_at);
    return ~(((word & kLow7) + 0x0101010101010101ull * (127u - most)) | word) & ~kLow7;
  });
}

std::size_t FirstPairOf(const char* at, char byte) {
  return FirstInWords(at, [=](const char* word_at) {
    return Matches(Word(word_at), byte) & Matches(Word(word_at + 1), byte);
  });
}

std::size_t FirstPairOfOr(const char* at, char pair, char single) {
  return FirstInWords(at, [=](const char* word_at) {
    const std::uint64_t word = Word(word_at);
    return (Matches(word, pair) & Matches(Word(word_at + 1), pair)) | Matches(word, single);
  });
}

std::size_t FirstOtherThan(const char* at, char byte) {
  return FirstInWords(at, [=](const char* word_at) {
    return ~Matches(Word(word_at), byte) & 0x8080808080808080ull;
  });
}

// The top bits of the bytes of a Matches-like word, gathered into 8 bits.
std::uint64_t TopBits(std::uint64_t matches) {
  std::uint64_t bits = 0;
  for (int byte = 0; byte < 8; ++byte) {
    const int shift = std::endian::native == std::endian::little ? 8 * byte + 7 : 8 * (7 - byte) + 7;
    bits |= ((matches >> shift) & 1) << byte;
  }
  return bits;
}

void MarkWord(const char* at, std::uint64_t& stops, std::uint64_t& spaces) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  stops = 0;
  spaces = 0;
  for (int part = 0; part < 8; ++part) {
    const std::uint64_t word = Word(at + 8 * part);
    const std::uint64_t low = ~(((word & kLow7) + 0x0101010101010101ull * (127u - 26u)) | word) & ~kLow7;
    stops |= TopBits(low) << (8 * part);
    spaces |= TopBits(Matches(word, ' ')) << (8 * part);
  }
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

const char* FindBelow(const char* begin, const char* end, unsigned char limit) {
  const auto most = static_cast<unsigned char>(limit - 1);
  if (const char* found = FindFirst(begin, end, 0, [=](const char* at) { return FirstAtMost(at, most); })) {
    return found;
  }
  const char* at = begin;
  while (at < end && static_cast<unsigned char>(*at) > most) ++at;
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

const char* FindPairOf(const char* begin, const char* end, char byte) {
  // A step looks at the byte after its sixteen as well.
  if (const char* found = FindFirst(begin, end, 1, [=](const char* at) { return FirstPairOf(at, byte); })) {
    return found;
  }
  for (const char* at = begin; end - at >= 2; ++at) {
    if (at[0] == byte && at[1] == byte) return at;
  }
  return end;
}

bool HasPairOf(const char* begin, const char* end, char byte) {
  return FindPairOf(begin, end, byte) != end;
}

const char* FindPairOfOr(const char* begin, const char* end, char pair, char single) {
  // The steps look at the byte after their sixteen for a pair; the last
  // byte, which begins none, is asked alone.
  if (const char* found =
          FindFirst(begin, end, 1, [=](const char* at) { return FirstPairOfOr(at, pair, single); })) {
    return found != end || end[-1] != single ? found : end - 1;
  }
  for (const char* at = begin; at < end; ++at) {
    if (*at == single || (end - at >= 2 && at[0] == pair && at[1] == pair)) return at;
  }
  return end;
}

void MarkBytes(const char* begin, std::size_t size, ByteMask& stops, ByteMask& spaces) {
  // One word more than the bytes need, so that a question may look at the
  // word after the last.
  const std::size_t words = size / 64 + 2;
  stops.words().resize(words);
  spaces.words().resize(words);
  std::uint64_t* stop = stops.words().data();
  std::uint64_t* space = spaces.words().data();
  std::size_t at = 0;
#if defined(CORVENDA_AVX2_MARKS)
  if (HasAvx2()) {
    const std::size_t blocks = size / 64;
    MarkWordsAvx2(begin, blocks, stop, space);
    at = 64 * blocks;
    stop += blocks;
    space += blocks;
  }
#endif
  for (; at + 64 <= size; at += 64) MarkWord(begin + at, *stop++, *space++);
  // The tail through a copy padded with a byte that is neither.
  char tail[64];
  std::memset(tail, 'x', sizeof tail);
  if (size > at) std::memcpy(tail, begin + at, size - at);
  MarkWord(tail, *stop++, *space++);
  *stop = 0;
  *space = 0;
}

}  // namespace corvenda
