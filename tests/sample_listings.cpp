/*
 * Builds listings whose bytes depend only on the arguments and works out, line by line through
 * RewrapEntry, what a run should store for them, so that tests can compare files byte for byte.
 */
#include "sample_listings.h"

#include <filesystem>

#include "base/text.h"
#include "rewrap/rewrap.h"

namespace corvenda::testing {

std::string MakeListing(int lines, int length, int seed) {
  std::string listing;
  for (int i = 0; i < lines; ++i) {
    std::string line = "F" + std::to_string(seed) + "-" + std::to_string(i) + ".ZIP";
    line.resize(13, ' ');
    for (int word = seed + i; static_cast<int>(line.size()) < length; ++word) {
      // Word 8, for example, is 1 + 8 % 7 = 2 letters long and made of i, so it reads ii.
      line +=
          std::string(static_cast<std::size_t>(1 + word % 7), static_cast<char>('a' + word % 26));
      line += ' ';
    }
    line.resize(static_cast<std::size_t>(length));
    // The cut above may fall just after a word; a letter there keeps the line free of a trailing
    // blank.
    if (line.back() == ' ') line.back() = 'z';
    listing += line + "\r\n";
  }
  return listing;
}

std::string Rewrapped(const std::string& listing, Real indent) {
  std::string stored;
  for (std::size_t at = 0; at < listing.size();) {
    std::size_t end = listing.find("\r\n", at);
    if (end == std::string::npos) end = listing.size();
    stored += RewrapEntry(Text(listing.substr(at, end - at)), indent).Bytes();
    stored += "\r\n";
    at = end + 2;
  }
  return stored;
}

std::string TemporaryFileUnder(const std::string& directory) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corvenda-") != std::string::npos) return entry.path().string();
  }
  return "";
}

}  // namespace corvenda::testing
