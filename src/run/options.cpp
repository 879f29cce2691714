#include "run/options.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "run/command_tail.h"

namespace corvenda {
namespace {

constexpr int kLeastWidth = 40;
constexpr int kMostWidth = 255;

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

// The continuation lines --join or --lines name: plain ones without a
// value, ones marked by a value that is one mark.
std::optional<RuleContinuation> ContinuationNamed(std::optional<std::string_view> value) {
  if (!value) return RuleContinuation{};
  if (value->size() != 1 || !IsRuleContinuationMark(value->front())) return std::nullopt;
  return RuleContinuation{value->front()};
}

// Continuation lines named once more must be the same ones.
bool TakeContinuation(std::optional<std::string_view> value,
                      std::optional<RuleContinuation>& continuation) {
  const std::optional<RuleContinuation> named = ContinuationNamed(value);
  if (!named || (continuation && *continuation != *named)) return false;
  continuation = named;
  return true;
}

// Digits alone, up to the largest int.
std::optional<int> CountNamed(std::string_view value) {
  if (value.empty() || value.size() > 9 ||
      !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(std::string(value));
}

bool TakeValue(const std::string& option, std::string_view value, Options& options) {
  if (option == "--color") {
    options.colour = ColourNamed(value);
    return options.colour.has_value();
  }
  if (option == "--join") return TakeContinuation(value, options.join);
  if (option == "--lines") return TakeContinuation(value, options.lines);
  if (option == "--max-lines") {
    const std::optional<int> count = CountNamed(value);
    if (count) options.max_lines = *count;
    return count.has_value();
  }
  if (option == "--for") {
    // One board a run.
    if (options.form) return false;
    options.form = BoardNamed(value);
    return options.form.has_value();
  }
  if (option == "--to") {
    // One DOS name, beside the listing: no path.
    if (value.empty() || value.find_first_of("\\/:") != std::string_view::npos || value == "." ||
        value == "..") {
      return false;
    }
    options.to = value;
    return true;
  }
  if (option == "--width") {
    const std::optional<int> width = CountNamed(value);
    if (!width || *width < kLeastWidth || *width > kMostWidth) return false;
    options.width = width;
    return true;
  }
  return false;
}

// False for a word that is no option of the program. An option's name is
// matched in any case, its value after "=" as it was typed.
bool Take(std::string_view word, Options& options) {
  const std::size_t equals = word.find('=');
  const std::string option = Lower(word.substr(0, equals));
  if (equals != std::string_view::npos) return TakeValue(option, word.substr(equals + 1), options);
  if (option == "--join") return TakeContinuation(std::nullopt, options.join);
  if (option == "--lines") return TakeContinuation(std::nullopt, options.lines);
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
  } else if (option == "--layout") {
    options.layout = true;
  } else if (option == "--keep-layout") {
    options.keep_layout = true;
  } else if (option == "--unwrap") {
    options.unwrap = true;
  } else {
    return false;
  }
  return true;
}

// Whether the options taken so far go together: --layout reports and
// re-wraps nothing.
bool FitTogether(const Options& o) {
  if (o.layout && (o.check || o.diff || o.quiet || o.keep_layout || o.all_rows || o.lines || o.join)) {
    return false;
  }
  // A form is a whole re-writing of its own.
  const bool forms = o.rewrites();
  return !forms || !((o.form && o.unwrap) || o.all_rows || o.lines || o.join || o.keep_layout || o.layout);
}

// What --width and --to need: --width sets the rows of --keep-layout and of
// the forms that have rows, --to takes a form's result.
bool Served(const Options& o, bool width) {
  if (!width) return o.rewrites();
  return o.keep_layout || (o.form && FormHasRows(*o.form) && !o.unwrap);
}

}  // namespace

// An option that does not go with those before it is refused as one the
// program does not know, and so is --width without --keep-layout, whose
// rows it sets, each named by the option word as typed.
Options ReadOptions(std::string_view tail) {
  tail = CutCommandTail(tail);
  Options options;
  std::string width_word, to_word;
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
      continue;
    }
    const bool had_width = options.width.has_value();
    if (!Take(word, options)) {
      if (options.unknown.empty()) options.unknown = word;
      continue;
    }
    if (!had_width && options.width) width_word = word;
    if (to_word.empty() && !options.to.empty()) to_word = word;
    if (!FitTogether(options) && options.unknown.empty()) options.unknown = word;
  }
  // --width and --to may stand before the option they serve.
  if (options.unknown.empty() && options.width && !Served(options, true)) options.unknown = width_word;
  if (options.unknown.empty() && !options.to.empty() && !Served(options, false)) options.unknown = to_word;
  // A form takes no number.
  if (options.unknown.empty() && options.rewrites() && !options.rest.empty()) {
    options.unknown = options.rest.substr(0, options.rest.find(' '));
  }
  return options;
}

}  // namespace corvenda
