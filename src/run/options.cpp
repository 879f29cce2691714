#include "run/options.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "listing/control_file.h"
#include "run/command_tail.h"

namespace corvenda {
namespace {

constexpr int kLeastWidth = 40;
constexpr int kMostWidth = 255;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether a name beside the listing is the listing's own: in any letter
// case, and with the trailing dots and spaces that a Windows host drops.
bool NamesTheListing(std::string_view name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  const std::string_view listing = kListingFileName.Bytes().substr(1);
  return std::equal(name.begin(), name.end(), listing.begin(), listing.end(),
                    [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
}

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

// Continuation lines named once more must be the same ones. Gives the
// words of a refusal, empty when the value is taken.
std::string TakeContinuation(const std::string& name, std::optional<std::string_view> value,
                             std::optional<RuleContinuation>& continuation) {
  const std::optional<RuleContinuation> named = ContinuationNamed(value);
  if (!named) return name + " takes one ASCII mark, not a letter or a digit";
  if (continuation && *continuation != *named) {
    return name + " names two kinds of continuation lines";
  }
  continuation = named;
  return {};
}

// Digits alone, up to the largest int.
std::optional<int> CountNamed(std::string_view value) {
  if (value.empty() || value.size() > 9 ||
      !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(std::string(value));
}

// The option an option word without a value sets; nothing for a word that
// is no such option.
bool* FlagNamed(const std::string& option, Options& options) {
  if (option == "--check") return &options.check;
  if (option == "--diff") return &options.diff;
  if (option == "--all-rows") return &options.all_rows;
  if (option == "--help" || option == "-h" || option == "/?" || option == "-?") {
    return &options.help;
  }
  if (option == "--version") return &options.version;
  if (option == "--quiet" || option == "-q") return &options.quiet;
  if (option == "--layout") return &options.layout;
  if (option == "--keep-layout") return &options.keep_layout;
  if (option == "--quickbbs") return &options.quickbbs;
  if (option == "--files") return &options.files;
  if (option == "--add-files") return &options.add_files;
  if (option == "--drop-missing") return &options.drop_missing;
  if (option == "--unwrap") return &options.unwrap;
  return nullptr;
}

// An option that takes a value, given one; one given without "=" has an
// empty value. Gives the words of a refusal, empty when the value is taken,
// and nothing for an option that takes no value.
std::optional<std::string> TakeValue(const std::string& name, const std::string& option,
                                     std::string_view value, Options& options) {
  if (option == "--color") {
    options.colour = ColourNamed(value);
    return options.colour ? "" : name + " takes auto, always or never";
  }
  if (option == "--max-lines") {
    const std::optional<int> count = CountNamed(value);
    if (count) options.max_lines = *count;
    return count ? "" : name + " takes 0 to 999999999";
  }
  if (option == "--for") {
    // One board a run.
    if (options.form) return name + " is given twice";
    options.form = BoardNamed(value);
    return options.form ? "" : name + " takes synchronet, mystic, enigma or maximus";
  }
  if (option == "--to") {
    // One DOS name, beside the listing and not the listing's: no path.
    if (value.empty() || value.find_first_of("\\/:") != std::string_view::npos || value == "." ||
        value == "..") {
      return name + " takes a file name, not a path";
    }
    // The listing stays as it is: the result goes beside it.
    if (NamesTheListing(value)) {
      return name + " takes another name than the listing's";
    }
    options.to = value;
    return "";
  }
  if (option == "--width") {
    const std::optional<int> width = CountNamed(value);
    if (!width || *width < kLeastWidth || *width > kMostWidth) {
      return name + " takes " + std::to_string(kLeastWidth) + " to " + std::to_string(kMostWidth);
    }
    options.width = width;
    return "";
  }
  return std::nullopt;
}

// What an option word comes to: nothing for a word that is no option of
// the program, else the words of its refusal, empty when it is taken. An
// option's name is matched in any case, its value after "=" as it was
// typed; the words name the option as it was typed.
std::optional<std::string> Take(std::string_view word, Options& options) {
  const std::size_t equals = word.find('=');
  const std::string name(word.substr(0, equals));
  const std::string option = Lower(name);
  const std::optional<std::string_view> value =
      equals == std::string_view::npos ? std::nullopt : std::optional(word.substr(equals + 1));
  if (option == "--join") return TakeContinuation(name, value, options.join);
  if (option == "--lines") return TakeContinuation(name, value, options.lines);
  if (std::optional<std::string> refusal = TakeValue(name, option, value.value_or(""), options)) {
    return refusal;
  }
  bool* const flag = FlagNamed(option, options);
  if (!flag) return std::nullopt;
  if (value) return name + " takes no value";
  *flag = true;
  return "";
}

// The options that do not go together, by the names --help gives them:
// --layout and --files report and re-wrap nothing, a form, of --for or
// --unwrap, is a whole re-writing of its own, and --quickbbs is the
// default rule's.
constexpr std::pair<std::string_view, std::string_view> kApart[] = {
    {"--layout", "--check"},       {"--layout", "--diff"},        {"--layout", "--quiet"},
    {"--layout", "--keep-layout"}, {"--layout", "--all-rows"},    {"--layout", "--lines"},
    {"--layout", "--join"},        {"--for", "--unwrap"},         {"--for", "--all-rows"},
    {"--for", "--lines"},          {"--for", "--join"},           {"--for", "--keep-layout"},
    {"--for", "--layout"},         {"--unwrap", "--all-rows"},    {"--unwrap", "--lines"},
    {"--unwrap", "--join"},        {"--unwrap", "--keep-layout"}, {"--unwrap", "--layout"},
    {"--quickbbs", "--keep-layout"}, {"--quickbbs", "--for"},     {"--quickbbs", "--unwrap"},
    {"--quickbbs", "--layout"},
    {"--files", "--check"},        {"--files", "--diff"},         {"--files", "--quiet"},
    {"--files", "--layout"},       {"--files", "--keep-layout"},  {"--files", "--all-rows"},
    {"--files", "--lines"},        {"--files", "--join"},         {"--files", "--for"},
    {"--files", "--unwrap"},       {"--files", "--quickbbs"},     {"--files", "--add-files"},
    {"--files", "--drop-missing"}, {"--layout", "--add-files"},   {"--layout", "--drop-missing"},
};

// Whether the option of that name, as --help names it, was given.
bool Given(const Options& o, std::string_view option) {
  const std::pair<std::string_view, bool> given[] = {
      {"--check", o.check},           {"--diff", o.diff},
      {"--quiet", o.quiet},           {"--keep-layout", o.keep_layout},
      {"--all-rows", o.all_rows},     {"--lines", o.lines.has_value()},
      {"--join", o.join.has_value()}, {"--layout", o.layout},
      {"--for", o.form.has_value()},  {"--unwrap", o.unwrap},
      {"--quickbbs", o.quickbbs},     {"--files", o.files},
      {"--add-files", o.add_files},   {"--drop-missing", o.drop_missing},
  };
  return std::any_of(std::begin(given), std::end(given),
                     [option](const auto& g) { return g.first == option && g.second; });
}

// The first option given that the one of `name`, just taken, does not go
// with; those taken before it go together.
std::optional<std::string_view> Against(const Options& o, const std::string& name) {
  const std::string lower = Lower(name);
  const std::string_view option = lower == "-q" ? "--quiet" : std::string_view(lower);
  for (const auto& [one, other] : kApart) {
    if (one == option && Given(o, other)) return other;
    if (other == option && Given(o, one)) return one;
  }
  return std::nullopt;
}

// What --width and --to need: --width sets the rows of --keep-layout and of
// the forms that have rows, --to takes a form's result.
bool Served(const Options& o, bool width) {
  if (!width) return o.rewrites();
  return o.keep_layout || (o.form && FormHasRows(*o.form) && !o.unwrap);
}

}  // namespace

// The first problem in the order the words stand is the one told: a word
// the program does not know, or one it knows that it refuses, given with a
// value it does not take or beside an option it does not go with. What
// needs another option, which may stand after it, is looked at last.
Options ReadOptions(std::string_view tail) {
  tail = CutCommandTail(tail);
  Options options;
  const auto refuse = [&options](std::string words) {
    if (!options.refused()) options.refusal = std::move(words);
  };
  std::string width_name, to_name;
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
    const std::optional<std::string> refusal = Take(word, options);
    if (!refusal) {
      if (!options.refused()) options.unknown = word;
      continue;
    }
    if (!refusal->empty()) {
      refuse(*refusal);
      continue;
    }
    const std::string name(word.substr(0, word.find('=')));
    if (!had_width && options.width) width_name = name;
    if (to_name.empty() && !options.to.empty()) to_name = name;
    if (const std::optional<std::string_view> other = Against(options, name)) {
      refuse(name + " does not go with " + std::string(*other));
    }
  }
  // --width and --to may stand before the option they serve.
  if (options.width && !Served(options, true)) {
    refuse(width_name + " needs --keep-layout or a form with rows");
  }
  if (!options.to.empty() && !Served(options, false)) refuse(to_name + " needs --for or --unwrap");
  if (options.rewrites() && !options.rest.empty()) refuse("a form takes no number");
  return options;
}

}  // namespace corvenda
