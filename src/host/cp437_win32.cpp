/*
 * Converts between code page 437 bytes and UTF-16 through the Win32 conversion calls. Each
 * direction has its own fallback for when the call fails, so callers get text back either way. No
 * state is kept between calls.
 */
#include "host/cp437_win32.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace corvenda {
namespace {

constexpr UINT kCodePage437 = 437;

// Texts are far shorter than the API's limit.
int Length(std::size_t size) {
  return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}

}  // namespace

std::wstring WideFromCp437(std::string_view bytes) {
  if (bytes.empty()) return {};
  // One character per byte: code page 437 has no multi-byte characters.
  std::wstring text(bytes.size(), L'\0');
  const int converted = MultiByteToWideChar(kCodePage437, 0, bytes.data(), Length(bytes.size()),
                                            text.data(), Length(text.size()));
  if (converted <= 0) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Going through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
      // U+00E9, not U+FFE9.
      text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    }
    return text;
  }
  text.resize(static_cast<std::size_t>(converted));
  return text;
}

std::string Cp437FromWide(std::wstring_view text, char missing, bool* lacked) {
  if (lacked) *lacked = false;
  if (text.empty()) return {};
  const char fallback[2] = {missing, '\0'};
  // Only measures; the second call must use the same text and flags for the size to fit. Without
  // WC_NO_BEST_FIT_CHARS a lookalike could replace a missing character and go unreported.
  const int size = WideCharToMultiByte(kCodePage437, WC_NO_BEST_FIT_CHARS, text.data(),
                                       Length(text.size()), nullptr, 0, fallback, nullptr);
  // Here even plain letters are replaced, one per UTF-16 unit: "AB" with '_' gives "__".
  if (size <= 0) {
    if (lacked) *lacked = true;
    return std::string(text.size(), missing);
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  BOOL used_fallback = FALSE;
  WideCharToMultiByte(kCodePage437, WC_NO_BEST_FIT_CHARS, text.data(), Length(text.size()),
                      bytes.data(), size, fallback, &used_fallback);
  if (lacked) *lacked = used_fallback != FALSE;
  return bytes;
}

}  // namespace corvenda
