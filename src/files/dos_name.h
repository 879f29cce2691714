// A file name as the program forms it, taken apart the way DOS reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvenda {

struct DosName {
  // 'A' to 'Z' for a name that starts with a drive letter, 0 for none.
  char drive = 0;
  // Starts at the root (of its drive) rather than at a current directory.
  bool rooted = false;
  // The names between the separators (backslash or slash), in order.
  // Empty components, as in "A\\B", are left out; "." and ".." are kept.
  std::vector<std::string> components;

  friend bool operator==(const DosName&, const DosName&) = default;
};

// Fails with kBadFileName for an unusable name: an empty one, or one that
// holds a wildcard (* or ?) or a control byte (below 32).
DosName ParseDosName(std::string_view name);

// Equal when the two differ at most in the case of ASCII letters; other
// bytes, those of code page 437 included, must match exactly.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// A key that two names share whenever they may lead to the same file, on
// either host: the file's name and its directory's, without ASCII case,
// trailing dots and spaces, or what tells the bytes above ASCII apart
// (Windows folds some of them). Nothing for a name that cannot be told from
// its words alone: one with fewer than two components, a "." or ".." among
// the last two, or a "~" (Windows gives long names a short alias). Names
// with different keys never lead to the same path; names with the same key
// may lead to different ones.
std::optional<std::string> LooseFileKey(const DosName& name);

}  // namespace corvenda
