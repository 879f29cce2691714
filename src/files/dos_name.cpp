#include "files/dos_name.h"

#include <algorithm>

#include "base/failure.h"

namespace corvenda {
namespace {

bool Unusable(char byte) {
  return byte == '*' || byte == '?' || static_cast<unsigned char>(byte) < 32;
}

bool IsSeparator(char byte) {
  return byte == '\\' || byte == '/';
}

char UpperAscii(char byte) {
  return byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte;
}

bool IsAsciiLetter(char byte) {
  char upper = UpperAscii(byte);
  return upper >= 'A' && upper <= 'Z';
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> components;
  while (!path.empty()) {
    auto separator = std::find_if(path.begin(), path.end(), IsSeparator);
    std::size_t length = static_cast<std::size_t>(separator - path.begin());
    if (length > 0) components.emplace_back(path.substr(0, length));
    path.remove_prefix(std::min(length + 1, path.size()));
  }
  return components;
}

}  // namespace

DosName ParseDosName(std::string_view name) {
  if (name.empty() || std::any_of(name.begin(), name.end(), Unusable)) {
    Fail(FailureKind::kBadFileName);
  }
  DosName parsed;
  if (name.size() >= 2 && name[1] == ':' && IsAsciiLetter(name[0])) {
    parsed.drive = UpperAscii(name[0]);
    name.remove_prefix(2);
  }
  parsed.rooted = !name.empty() && IsSeparator(name.front());
  parsed.components = SplitComponents(name);
  return parsed;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

}  // namespace corvenda
