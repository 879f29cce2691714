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

std::optional<ColourChoice> ColourNamed(std::string_view value) {
  if (value == "auto") return ColourChoice::kAuto;
  if (value == "always") return ColourChoice::kAlways;
  if (value == "never") return ColourChoice::kNever;
  return std::nullopt;
}

// False for a word that is no option of the program. An option's name is
// matched in any case, its value after "=" as it was typed.
bool Take(std::string_view word, Options& options) {
  const std::size_t equals = word.find('=');
  const std::string option = Lower(word.substr(0, equals));
  if (equals != std::string_view::npos) {
    if (option != "--color") return false;
    options.colour = ColourNamed(word.substr(equals + 1));
    return options.colour.has_value();
  }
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
  } else if (option == "--quiet" || option == "-q") {
    options.quiet = true;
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
    } else if (!Take(word, options) && options.unknown.empty()) {
      options.unknown = word;
    }
  }
  return options;
}

}  // namespace corvenda
