#include "files/temp_name.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>

namespace corvenda {
namespace {

std::uint64_t Seed() {
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    std::random_device device;
    seed ^= (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
    // No random device: the clock, and the counter below, keep names apart.
  }
  return seed;
}

}  // namespace

std::string TempSuffix() {
  static std::atomic<std::uint64_t> state{Seed()};
  // SplitMix64: a step of the golden ratio, then a finaliser that spreads
  // every bit of the state over the result.
  std::uint64_t bits = state.fetch_add(0x9E3779B97F4A7C15u) + 0x9E3779B97F4A7C15u;
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
  bits ^= bits >> 31;
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix;
  for (std::size_t i = 0; i < kTempSuffixSize; ++i, bits /= 36) suffix += kDigits[bits % 36];
  return suffix;
}

}  // namespace corvenda
