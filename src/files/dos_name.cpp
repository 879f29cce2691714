/*
 * Takes a DOS name apart into drive, root mark and components, and builds from the last two
 * components a key that shows which names may lead to one file. Parsing checks the whole name for
 * unusable bytes before it looks at its parts. Case folding goes through one helper that knows
 * only ASCII, so the locale plays no part.
 */
#include "files/dos_name.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/failure.h"
#include "files/files.h"

namespace corvenda {
namespace {

bool Unusable(char byte) {
  // Where char is signed, bytes from 0x80 up are negative; without the cast they would count as
  // control bytes.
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
    // The last component has no separator after it: for "B", length + 1 is 2 but only 1 byte is
    // left, and removing more than that is undefined.
    path.remove_prefix(std::min(length + 1, path.size()));
  }
  return components;
}

std::optional<std::string> LooseComponent(std::string_view component) {
  // This also empties "." and "..", which then give no key.
  while (!component.empty() && (component.back() == '.' || component.back() == ' ')) {
    component.remove_suffix(1);
  }
  if (component.empty() || component.find('~') != std::string_view::npos) return std::nullopt;
  std::string loose;
  for (const char byte : component) {
    loose += static_cast<unsigned char>(byte) >= 0x80 ? '\x80' : UpperAscii(byte);
  }
  return loose;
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
  // Looked at once the drive is gone, so "C:\X" is rooted and "C:X" is not.
  parsed.rooted = !name.empty() && IsSeparator(name.front());
  parsed.components = SplitComponents(name);
  return parsed;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

std::optional<std::string> LooseFileKey(const DosName& name) {
  const std::size_t count = name.components.size();
  if (count < 2) return std::nullopt;
  const std::optional<std::string> directory = LooseComponent(name.components[count - 2]);
  const std::optional<std::string> file = LooseComponent(name.components[count - 1]);
  if (!directory || !file) return std::nullopt;
  // Parsed components hold no separator, so "A" with "BC" cannot give the key of "AB" with "C".
  return *directory + '\\' + *file;
}

std::optional<std::string> LooseFileKey(std::string_view name) {
  return LooseFileKey(ParseDosName(name));
}

}  // namespace corvenda
