#include "run/options.h"

#include <algorithm>
#include <cctype>

#include "run/command_tail.h"

namespace corvenda {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A lone "-" and "-?" are taken as options too: no number is written so,
// and a user who types them means an option.
bool IsOptionWord(std::string_view word) {
  if (word.starts_with("--") || word.starts_with("/") || word == "-" || word == "-?") return true;
  return word.size() >= 2 && word[0] == '-' && IsLetter(word[1]);
}

std::string Lower(std::string_view word) {
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// False for a word that is no option of the program.
bool Take(const std::string& option, Options& options) {
  if (option == "--check") {
    options.check = true;
  } else if (option == "--diff") {
    options.diff = true;
  } else if (option == "--all-rows") {
    options.all_rows = true;
  } else if (option == "--help" || option == "-h" || option == "/?" || option == "-?") {
    options.help = true;
  } else if (option == "--version") {
    options.version = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

Options ReadOptions(std::string_view tail) {
  tail = CutCommandTail(tail);
  Options options;
  std::size_t at = 0;
  while (at < tail.size()) {
    if (tail[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(tail.find(' ', at), tail.size());
    const std::string_view word = tail.substr(at, end - at);
    at = end;
    if (!IsOptionWord(word)) {
      if (!options.rest.empty()) options.rest += ' ';
      options.rest += word;
    } else if (!Take(Lower(word), options) && options.unknown.empty()) {
      options.unknown = word;
    }
  }
  return options;
}

}  // namespace corvenda
