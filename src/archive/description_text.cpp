#include "archive/description_text.h"

#include <algorithm>

namespace corvenda {
namespace {

constexpr char kCtrlZ = 0x1A;
constexpr char kEscape = 0x1B;
// A SAUCE record is the last 128 bytes of a file; its byte 104 counts the
// 64-byte lines of the comment block ("COMNT") just before it.
constexpr std::size_t kSauceSize = 128;
constexpr std::size_t kSauceComments = 104;
constexpr std::size_t kCommentLine = 64;

// Where the text proper ends: at its first Ctrl-Z, or where a SAUCE record
// near the end (and its comment block) begins.
std::size_t TextEnd(std::string_view member) {
  std::size_t end = std::min(member.find(kCtrlZ), member.size());
  const std::size_t from = member.size() > kSauceSize ? member.size() - kSauceSize : 0;
  const std::size_t sauce = member.rfind("SAUCE00");
  if (sauce == std::string_view::npos || sauce < from) return end;
  std::size_t start = sauce;
  if (sauce + kSauceSize <= member.size()) {
    const std::size_t lines = static_cast<unsigned char>(member[sauce + kSauceComments]);
    const std::size_t block = 5 + lines * kCommentLine;
    if (lines > 0 && sauce >= block && member.substr(sauce - block, 5) == "COMNT") {
      start = sauce - block;
    }
  }
  return std::min(end, start);
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

DescriptionText CleanDescription(std::string_view member) {
  const std::string_view text = member.substr(0, TextEnd(member));
  DescriptionText cleaned;
  std::string word;
  int line = 0;
  // Ends the word in progress; false once the description is full.
  const auto take_word = [&]() {
    if (word.empty()) return true;
    if (line >= kDescriptionLines) {
      cleaned.cut = true;
      return false;
    }
    const std::size_t with_space = cleaned.words.empty() ? 0 : 1;
    if (cleaned.words.size() + with_space + word.size() > kDescriptionBytes) {
      if (cleaned.words.empty()) cleaned.words = word.substr(0, kDescriptionBytes);
      cleaned.cut = true;
      return false;
    }
    if (with_space) cleaned.words += ' ';
    cleaned.words += word;
    word.clear();
    return true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == kEscape) {
      if (i + 1 < text.size() && text[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < text.size() && InRange(static_cast<unsigned char>(text[j]), 0x30, 0x3F)) ++j;
        while (j < text.size() && InRange(static_cast<unsigned char>(text[j]), 0x20, 0x2F)) ++j;
        // A sequence without its final byte ends where it stops; the byte
        // that stopped it is text.
        if (j < text.size() && InRange(static_cast<unsigned char>(text[j]), 0x40, 0x7E)) ++j;
        i = j - 1;
      }
      continue;
    }
    if (byte == '\r' || byte == '\n') {
      if (!take_word()) return cleaned;
      if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      continue;
    }
    if (byte == ' ' || byte == '\t') {
      if (!take_word()) return cleaned;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) continue;
    word += static_cast<char>(byte);
  }
  take_word();
  return cleaned;
}

}  // namespace corvenda
