/*
 * Builds, joins and cuts texts whose length is limited to Text::kMaxLength. Bytes from outside and
 * joined texts are measured before anything is changed, so a refused length leaves the target as
 * it was. Cuts skip that check, since a piece is never longer than its source. Positions count
 * from 1.
 */
#include "base/text.h"

#include <new>
#include <utility>

#include "base/failure.h"

namespace corvenda {
namespace {

// Memory running out while text is built is a failure of the run like any
// other, reported as exhausted text memory.
template <typename Build>
void GuardMemory(Build build) {
  try {
    build();
  } catch (const std::bad_alloc&) {
    Fail(FailureKind::kOutOfStringSpace);
  }
}

void CheckFits(std::size_t length) {
  if (length > static_cast<std::size_t>(Text::kMaxLength)) Fail(FailureKind::kStringTooLong);
}

}  // namespace

Text::Text(std::string_view bytes) {
  CheckFits(bytes.size());
  GuardMemory([&] { bytes_.assign(bytes); });
}

// Keeps the present buffer unless more than `spare` bytes of it would lie unused: with room for
// 1,000, a text of 100 and a spare of 500, the 900 left over ask for a shrink.
void Text::Assign(std::string_view bytes, std::size_t spare) {
  CheckFits(bytes.size());
  GuardMemory([&] {
    bytes_.assign(bytes);
    if (bytes_.capacity() - bytes_.size() > spare) bytes_.shrink_to_fit();
  });
}

// Takes over the buffer without copying; the check comes before the move, so on failure the caller
// still has its string.
Text Text::Adopt(std::string&& bytes) {
  CheckFits(bytes.size());
  Text adopted;
  adopted.bytes_ = std::move(bytes);
  return adopted;
}

Text::Text(Unchecked, std::string_view bytes) {
  GuardMemory([&] { bytes_.assign(bytes); });
}

Text Text::Piece(int start, int count) const {
  if (start < 1 || count < 0) Fail(FailureKind::kIllegalFunctionCall);
  // A start past the end is no failure but gives an empty text, and substr would throw for an
  // offset beyond the size. From "abcdef", Piece(5, 9) gives "ef" and Piece(7, 1) nothing.
  if (start > Length()) return Text();
  std::string_view rest = Bytes().substr(static_cast<std::size_t>(start - 1));
  return Text(Unchecked{}, rest.substr(0, static_cast<std::size_t>(count)));
}

Text Text::From(int start) const {
  if (start < 1) Fail(FailureKind::kIllegalFunctionCall);
  if (start > Length()) return Text();
  return Text(Unchecked{}, Bytes().substr(static_cast<std::size_t>(start - 1)));
}

Text Text::Left(int count) const {
  if (count < 0) Fail(FailureKind::kIllegalFunctionCall);
  return Text(Unchecked{}, Bytes().substr(0, static_cast<std::size_t>(count)));
}

Text Text::StripLeading() const {
  std::size_t first = bytes_.find_first_not_of(' ');
  if (first == std::string::npos) return Text();
  return Text(Unchecked{}, Bytes().substr(first));
}

// Compares byte ranges, not the locale, so bytes of 128 and more stay as they are.
Text Text::UpperAscii() const {
  Text upper(Unchecked{}, Bytes());
  for (char& byte : upper.bytes_) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
  return upper;
}

Text Text::Spaces(int count) {
  if (count < 0) Fail(FailureKind::kIllegalFunctionCall);
  CheckFits(static_cast<std::size_t>(count));
  Text spaces;
  GuardMemory([&] { spaces.bytes_.assign(static_cast<std::size_t>(count), ' '); });
  return spaces;
}

Text& Text::operator+=(const Text& other) {
  CheckFits(bytes_.size() + other.bytes_.size());
  GuardMemory([&] { bytes_.append(other.bytes_); });
  return *this;
}

Text operator+(const Text& a, const Text& b) {
  Text joined = a;
  joined += b;
  return joined;
}

}  // namespace corvenda
