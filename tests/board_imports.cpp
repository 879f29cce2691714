#include "board_imports.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace corvenda::testing {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// LF ends a line and a CR before it goes with the end; bytes after the last
// LF are a line of their own, as a board reading to the end of the file
// would take them.
std::vector<std::string_view> LinesOf(std::string_view listing) {
  std::vector<std::string_view> lines;
  while (!listing.empty()) {
    const std::size_t end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    listing.remove_prefix(end == kNone ? listing.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

// ASCII only, by byte: the boards' patterns know no other letters, and the
// <cctype> tests would answer by locale and go wrong on bytes from 128.
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsWordByte(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_';
}
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == kNone) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The bytes from `offset` on; none where the line is shorter.
std::string_view From(std::string_view line, std::size_t offset) {
  return line.substr(std::min(offset, line.size()));
}

void AppendWords(std::vector<std::string>& words, std::string_view text) {
  for (std::string& word : WordsOf(text)) words.push_back(std::move(word));
}

// --- Synchronet ---

bool IsSynchronetNameByte(char c) {
  return IsWordByte(c) || c == '-' || c == '!' || c == '#' || c == '.';
}

// The text a continuation line adds, as the pattern \W+\|\s+(.*) takes it:
// the greedy \W+ runs through the leading bytes that are not letters,
// digits or `_` up to the last `|` among them with white space right after
// it, which the text follows. So `| "fast"` adds `"fast"`, while
// `| -- | more` adds `more` alone; `|text` is no continuation.
std::optional<std::string_view> SynchronetContinuation(std::string_view line) {
  std::size_t run = 0;
  while (run < line.size() && !IsWordByte(line[run])) ++run;
  for (std::size_t bar = run; bar-- > 1;) {
    if (line[bar] != '|' || bar + 1 >= line.size() || !IsWhiteSpace(line[bar + 1])) continue;
    std::size_t text = bar + 1;
    while (text < line.size() && IsWhiteSpace(line[text])) ++text;
    return line.substr(text);
  }
  return std::nullopt;
}

// --- Mystic ---

constexpr std::size_t kMysticTextOffset = 13;  // desc_start 14, counted from 1
constexpr std::size_t kMysticLineBytes = 50;
constexpr int kMysticMostLines = 99;

// --- ENiGMA½ ---

constexpr std::size_t kEnigmaNameBytes = 12;
constexpr std::size_t kEnigmaFewestGap = 2;
constexpr std::size_t kEnigmaMostGap = 14;
constexpr std::size_t kEnigmaLinesLookedAt = 10;
constexpr std::string_view kEnigmaContinuation = "                               | ";
static_assert(kEnigmaContinuation.size() == 33);

struct CounterLine {
  std::string_view name;
  std::string_view description;
};

// `NAME`, 2 to 14 spaces, `[` digits `]`, exactly two spaces, the
// description. The two spaces are needed even when the description is
// empty: `NAME  [0]` with nothing after it is not of the layout.
std::optional<CounterLine> EnigmaCounterLine(std::string_view line) {
  const std::size_t name_end = line.find(' ');
  if (name_end == 0 || name_end == kNone || name_end > kEnigmaNameBytes) return std::nullopt;
  const std::size_t open = line.find_first_not_of(' ', name_end);
  if (open == kNone || open - name_end < kEnigmaFewestGap || open - name_end > kEnigmaMostGap ||
      line[open] != '[') {
    return std::nullopt;
  }
  std::size_t close = open + 1;
  while (close < line.size() && IsDigit(line[close])) ++close;
  if (close == open + 1 || close == line.size() || line[close] != ']') return std::nullopt;
  if (line.substr(close + 1, 2) != "  ") return std::nullopt;
  return CounterLine{line.substr(0, name_end), line.substr(close + 3)};
}

// The import keeps no description that is only a placeholder some other
// tool wrote. It compares the description's start, case and all.
bool IsEnigmaPlaceholder(std::string_view description) {
  return description.starts_with("No description available") ||
         description.starts_with("No ID File Found For This Archive File.");
}

// --- Maximus ---

constexpr std::size_t kMaximusLineBytes = 1024;
constexpr std::size_t kMaximusNameShown = 12;

// The line as far as Maximus reads it.
std::string_view MaximusLine(std::string_view line) {
  return line.substr(0, kMaximusLineBytes);
}

// An empty line is a comment too: the first byte the board reads of it is
// its line end, a control byte, and it shows as a blank line.
bool IsMaximusComment(std::string_view line) {
  if (line.empty()) return true;
  const auto first = static_cast<unsigned char>(line.front());
  return first == ' ' || first == '-' || first < 32 || first >= 127;
}

}  // namespace

void PrintTo(const ImportedEntry& entry, std::ostream* out) {
  *out << "{\"" << entry.name << "\":";
  for (const std::string& word : entry.words) *out << " \"" << word << "\"";
  *out << "}";
}

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t at = text.find_first_not_of(' '); at != kNone;
       at = text.find_first_not_of(' ', at)) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::vector<ImportedEntry> ImportSynchronet(std::string_view listing, int description_offset) {
  std::vector<ImportedEntry> entries;
  for (const std::string_view line : LinesOf(listing)) {
    if (!line.empty() && IsWordByte(line.front())) {
      std::size_t name_end = 0;
      while (name_end < line.size() && IsSynchronetNameByte(line[name_end])) ++name_end;
      std::string_view description;
      if (description_offset >= 0) {
        // From the offset whatever stands there, even the end of a long name.
        description = From(line, static_cast<std::size_t>(description_offset));
      } else {
        // Without an offset the import looks past the name for the first
        // letter, and loses the digits and marks before it.
        const std::string_view rest = line.substr(name_end);
        const auto letter = std::find_if(rest.begin(), rest.end(), IsLetter);
        description = rest.substr(static_cast<std::size_t>(letter - rest.begin()));
      }
      entries.push_back({std::string(line.substr(0, name_end)), WordsOf(TrimSpaces(description))});
    } else if (const std::optional<std::string_view> text = SynchronetContinuation(line)) {
      // Lines the import ignores do not end an entry; a continuation above
      // every entry has none to go to.
      if (!entries.empty()) AppendWords(entries.back().words, *text);
    }
  }
  return entries;
}

std::vector<ImportedEntry> ImportMystic(std::string_view listing, int max_description_lines) {
  const int most_lines = std::min(max_description_lines, kMysticMostLines);
  std::vector<ImportedEntry> entries;
  int lines_taken = 0;
  // Each description line is cut to its 50 bytes, so that a word past them
  // arrives cut or not at all.
  const auto take_line = [&](std::string_view text) {
    if (lines_taken >= most_lines) return;
    ++lines_taken;
    AppendWords(entries.back().words, text.substr(0, kMysticLineBytes));
  };
  for (const std::string_view line : LinesOf(listing)) {
    // A line of nothing but spaces is blank too, and takes none of an
    // entry's description lines.
    if (line.find_first_not_of(' ') == kNone) continue;
    if (line.front() != ' ') {
      const std::size_t name_end = line.find(' ');
      const std::string_view name = line.substr(0, name_end);
      const std::size_t second_word =
          name_end == kNone ? kNone : line.find_first_not_of(' ', name_end);
      entries.push_back({std::string(name), {}});
      lines_taken = 0;
      // Spaces after a bare name stop it being taken for its description.
      if (name_end != kNone && second_word == kNone) continue;
      // A bare name is its own first description line; continuation lines
      // below it still follow it.
      take_line(second_word == kNone ? name : line.substr(second_word));
    } else if (!entries.empty()) {
      // A continuation whose text is all before byte 13 still takes one of
      // the entry's lines, an empty one.
      take_line(TrimSpaces(From(line, kMysticTextOffset)));
    }
  }
  return entries;
}

std::vector<ImportedEntry> ImportEnigma(std::string_view listing) {
  const std::vector<std::string_view> lines = LinesOf(listing);
  // Only whether the counter layout matches is modelled: another layout
  // that the import tries first is taken to match none of these lines.
  const auto looked_at =
      lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), kEnigmaLinesLookedAt));
  if (std::none_of(lines.begin(), looked_at,
                   [](std::string_view line) { return EnigmaCounterLine(line).has_value(); })) {
    return {};
  }
  std::vector<ImportedEntry> entries;
  bool placeholder = false;
  for (const std::string_view line : lines) {
    if (const std::optional<CounterLine> counter = EnigmaCounterLine(line)) {
      placeholder = IsEnigmaPlaceholder(counter->description);
      entries.push_back({std::string(counter->name), {}});
      if (!placeholder) AppendWords(entries.back().words, counter->description);
    } else if (line.starts_with(kEnigmaContinuation)) {
      // A placeholder's continuation lines go with the rest of it.
      if (!entries.empty() && !placeholder) {
        AppendWords(entries.back().words, line.substr(kEnigmaContinuation.size()));
      }
    }
  }
  return entries;
}

std::vector<ImportedEntry> ImportMaximus(std::string_view listing) {
  std::vector<ImportedEntry> entries;
  for (std::string_view line : LinesOf(listing)) {
    line = MaximusLine(line);
    if (IsMaximusComment(line)) continue;
    const std::size_t name_end = line.find(' ');
    std::vector<std::string> words =
        WordsOf(From(line, name_end == kNone ? line.size() : name_end));
    // Only flags before the first shown word are flags; a `/` word after
    // one is description.
    const auto shown = std::find_if(words.begin(), words.end(),
                                    [](const std::string& word) { return word.front() != '/'; });
    words.erase(words.begin(), shown);
    entries.push_back(
        {std::string(line.substr(0, std::min(name_end, kMaximusNameShown))), std::move(words)});
  }
  return entries;
}

std::vector<std::string> MaximusCommentLines(std::string_view listing) {
  std::vector<std::string> comments;
  for (std::string_view line : LinesOf(listing)) {
    line = MaximusLine(line);
    if (IsMaximusComment(line)) comments.emplace_back(line);
  }
  return comments;
}

}  // namespace corvenda::testing
