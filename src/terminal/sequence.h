// A terminal sequence built in a buffer of its own. The renderer draws the
// fatal notice after memory has run out, so making a sequence takes none.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace corvenda {

class Sequence {
 public:
  // Room for the longest the writer makes, ESC "[65535;65535H" and the like.
  static constexpr std::size_t kCapacity = 32;

  Sequence() = default;
  explicit Sequence(std::string_view bytes) { Add(bytes); }

  // What does not fit is dropped; nothing the writer makes comes near that.
  Sequence& Add(std::string_view bytes) {
    for (const char byte : bytes) Add(byte);
    return *this;
  }
  Sequence& Add(char byte) {
    if (size_ < kCapacity) bytes_[size_++] = byte;
    return *this;
  }
  // In decimal; the writer's numbers are never negative.
  Sequence& AddNumber(int value) {
    char digits[12];
    int count = 0;
    unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
      digits[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    while (count > 0) Add(digits[--count]);
    return *this;
  }

  std::string_view view() const { return std::string_view(bytes_.data(), size_); }
  friend bool operator==(const Sequence& a, const Sequence& b) { return a.view() == b.view(); }

 private:
  std::array<char, kCapacity> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace corvenda
