// Text: the program's string of bytes in code page 437.
//
// A text holds 0 to 32,767 bytes; positions are 1-based. Pieces follow the
// old BASIC rules (a start past the end or a count of 0 gives the empty
// text, a count past the end stops at the end), and every operation that
// cannot be carried out fails rather than cutting the text to fit.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <utility>

namespace corvenda {

// A count and the noun that fits it: "1 entry", "2 entries".
inline std::string Counted(long long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The bytes up to their last that is not a space (byte 32).
inline std::string_view WithoutTrailingSpaces(std::string_view bytes) {
  return bytes.substr(0, bytes.find_last_not_of(' ') + 1);
}

class Text {
 public:
  static constexpr int kMaxLength = 32767;

  Text() = default;
  // Fails with kStringTooLong when the bytes do not fit in a text.
  explicit Text(std::string_view bytes);
  // Takes over a string's buffer instead of copying it; same check.
  static Text Adopt(std::string&& bytes);
  // Gives the buffer up, leaving the text empty.
  std::string Release() && { return std::move(bytes_); }
  // Becomes `bytes` in the buffer it has where they fit, keeping at most
  // `spare` bytes of room past them; fails as the constructor does.
  void Assign(std::string_view bytes, std::size_t spare);

  int Length() const { return static_cast<int>(bytes_.size()); }
  bool Empty() const { return bytes_.empty(); }
  std::string_view Bytes() const { return bytes_; }
  // The byte at a position from 1 to Length().
  unsigned char At(int position) const {
    return static_cast<unsigned char>(bytes_[static_cast<std::size_t>(position - 1)]);
  }

  // The count bytes from start on. Fails on a start below 1 or a negative count.
  Text Piece(int start, int count) const;
  // Everything from start to the end. Fails on a start below 1.
  Text From(int start) const;
  // The first count bytes. Fails on a negative count.
  Text Left(int count) const;

  // Stripping removes the space byte 32 only.
  Text StripLeading() const;
  Text StripTrailing() const { return Text(Unchecked{}, WithoutTrailingSpaces(Bytes())); }

  // Letters a to z become A to Z; every other byte stays.
  Text UpperAscii() const;

  // count spaces. Fails on a negative count or one beyond the limit.
  static Text Spaces(int count);

  // Joining fails with kStringTooLong past the limit.
  Text& operator+=(const Text& other);
  friend Text operator+(const Text& a, const Text& b);

  friend bool operator==(const Text&, const Text&) = default;

 private:
  struct Unchecked {};
  Text(Unchecked, std::string_view bytes);

  std::string bytes_;
};

}  // namespace corvenda
