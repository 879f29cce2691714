/*
 * Recognizes a continuation line by its leading spaces, and by its mark where the form has one,
 * then appends its text to the row above. The text found is a view into the caller's line, so that
 * line must outlive it.
 */
#include "rewrap/continuation.h"

#include <string>

#include "base/failure.h"

namespace corvenda {

bool IsRuleContinuationMark(char c) {
  const auto code = static_cast<unsigned char>(c);
  const bool letter_or_digit =
      (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return code > 0x20 && code < 0x7F && !letter_or_digit;
}

std::optional<std::string_view> ContinuationText(std::string_view line,
                                                 RuleContinuation continuation) {
  const std::size_t text = line.find_first_not_of(' ');
  if (text == std::string_view::npos) return std::nullopt;
  if (continuation.mark == 0) {
    if (text < kPlainContinuationSpaces) return std::nullopt;
    return line.substr(text);
  }
  if (text == 0 || line[text] != continuation.mark) return std::nullopt;
  const std::size_t after = line.find_first_not_of(' ', text + 1);
  // With '|', "    |    " has nothing after the mark and "    |no" has text directly at text + 1,
  // so neither counts.
  if (after == std::string_view::npos || after == text + 1) return std::nullopt;
  return line.substr(after);
}

void JoinContinuation(Text& above, std::string_view text) {
  const std::string_view kept = WithoutTrailingSpaces(above.Bytes());
  // Checked before anything is built, so a failure leaves `above` unchanged.
  if (kept.size() + 1 + text.size() > static_cast<std::size_t>(Text::kMaxLength)) {
    Fail(FailureKind::kStringTooLong);
  }
  std::string joined;
  joined.reserve(kept.size() + 1 + text.size());
  joined += kept;
  joined += ' ';
  joined += text;
  above = Text::Adopt(std::move(joined));
}

}  // namespace corvenda
