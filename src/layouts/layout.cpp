#include "layouts/layout.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "layouts/columns.h"
#include "rewrap/continuation.h"
#include "rewrap/rewrap.h"

namespace corvenda {
namespace {


// A line as the first pass reads it: whether it starts with a name, and
// the fields after the name.
struct NamedLine {
  bool named = false;
  std::vector<FieldWord> words;
};

std::vector<NamedLine> ReadNames(std::span<const std::string_view> lines) {
  std::vector<NamedLine> named(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    named[k].named = StartsWithName(lines[k]);
    if (named[k].named) named[k].words = FieldWordsOf(lines[k]);
  }
  return named;
}

// Where the description of an entry starts: after its name, or after the
// listing's fields when it carries them; its size when it has none.
std::size_t DescriptionStart(std::string_view line, const std::vector<FieldWord>& words,
                             std::size_t field_count) {
  const std::size_t name_end = std::min(line.find(' '), line.size());
  const std::size_t after = field_count == 0 ? name_end : words[field_count - 1].end;
  return SkipSpaces(line, after);
}

// The fields of the listing: the longest run of fields that at least five
// entries, and nine in ten of those from the first that carries it on,
// carry at the same columns, or as far after the name; fields after the
// name only when their run is the longer. Entries before that first are
// titles.
std::vector<Field> ListingFields(const std::vector<NamedLine>& lines) {
  struct Seen {
    std::size_t first;
    std::size_t count;
  };
  std::map<std::vector<Field>, Seen> runs;
  // The runs of every line in one, its memory taken once.
  std::vector<Field> line_run;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!lines[k].named) continue;
    for (const FieldPlace place : {FieldPlace::kColumn, FieldPlace::kAfterName}) {
      line_run.clear();
      for (const FieldWord& word : lines[k].words) {
        line_run.push_back(word.In(place));
        auto [at, fresh] = runs.try_emplace(line_run, Seen{k, 0});
        ++at->second.count;
      }
    }
  }
  // Named lines from each line on.
  std::vector<std::size_t> named_from(lines.size() + 1, 0);
  for (std::size_t k = lines.size(); k-- > 0;) named_from[k] = named_from[k + 1] + (lines[k].named ? 1 : 0);
  std::vector<Field> at_columns, after_name;
  for (const auto& [run, seen] : runs) {
    if (static_cast<int>(seen.count) < kLeastEntries || !MostOf(seen.count, named_from[seen.first])) {
      continue;
    }
    std::vector<Field>& best = run.front().place == FieldPlace::kColumn ? at_columns : after_name;
    if (run.size() > best.size()) best = run;
  }
  return after_name.size() > at_columns.size() ? after_name : at_columns;
}

// The fields of a listing of `own` layout, however few its entries: every
// named line from the first that carries them on carries them.
std::vector<Field> OwnFields(const std::vector<NamedLine>& lines, const std::vector<Field>& own) {
  std::size_t carrying = 0, from_first = 0;
  for (const NamedLine& line : lines) {
    if (!line.named) continue;
    carrying += Carries(line.words, own) ? 1 : 0;
    from_first += carrying > 0 ? 1 : 0;
  }
  return carrying > 0 && carrying == from_first ? own : std::vector<Field>();
}

// A line under an entry, as each kind of continuation line would read it.
struct Indented {
  bool spaces = false;
  std::optional<char> mark;
  bool tabs = false;
  bool one_space = false;
};

// A byte that marks continuation lines: ASCII that is no letter, digit,
// space or control, or one of the code page's shades and box drawing (its
// high bytes below them are letters). Wider than the marks of the rule's
// own continuation lines (rewrap/continuation.h), which are ASCII.
bool IsLayoutMark(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x80) return code >= 0xB0 && code <= 0xDF;
  return code > ' ' && code != 0x7F && !std::isalnum(code);
}

Indented ReadIndented(std::string_view line) {
  Indented read;
  const std::size_t text = SkipSpaces(line, 0);
  if (text == line.size()) return read;
  read.spaces = text >= kPlainContinuationSpaces;
  read.one_space = text == 1;
  if (text > 0 && IsLayoutMark(line[text]) && text + 1 < line.size() && line[text + 1] == ' ' &&
      SkipSpaces(line, text + 1) < line.size()) {
    read.mark = line[text];
  }
  if (line[0] == '\t') {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) ++at;
    read.tabs = at < line.size();
  }
  return read;
}

bool Fits(const Indented& read, const LayoutContinuation& continuation) {
  switch (continuation.style) {
    case ContinuationStyle::kNone:
    case ContinuationStyle::kPadded: return false;
    case ContinuationStyle::kSpaces: return read.spaces;
    case ContinuationStyle::kMarked: return read.mark == continuation.mark;
    case ContinuationStyle::kTabs: return read.tabs;
    case ContinuationStyle::kOneSpace: return read.one_space;
  }
  return false;
}

// The second pass: every named line from the first that carries the
// fields on is an entry, with where its description starts; the indented
// lines directly under entries are gathered for the continuation.
struct Entries {
  std::map<int, int> description_columns;
  // Entries with the listing's fields and no description on their line.
  int bare = 0;
  std::vector<Indented> under;
};

template <LayoutDepth depth>
Entries ReadEntries(std::span<const std::string_view> lines, const std::vector<NamedLine>& named,
                    Layout& layout) {
  Entries entries;
  bool begun = layout.fields.empty();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!named[k].named) continue;
    const bool carries = Carries(named[k].words, layout.fields);
    begun = begun || carries;
    if (!begun) continue;
    LineReading& reading = layout.lines[k];
    reading.role = LineRole::kEntry;
    reading.fields = carries && !layout.fields.empty();
    reading.text = DescriptionStart(lines[k], named[k].words, carries ? layout.fields.size() : 0);
    // A listing without fields reads its description column off every entry.
    if constexpr (depth == LayoutDepth::kLines) {
      // No column is asked.
    } else if (carries && reading.text < lines[k].size()) {
      ++entries.description_columns[ColumnOf(lines[k], reading.text)];
    } else if (carries) {
      ++entries.bare;
    }
    if (k + 1 < lines.size() && !lines[k + 1].empty() && IsBlank(lines[k + 1][0]) &&
        !IsBlankLine(lines[k + 1])) {
      entries.under.push_back(ReadIndented(lines[k + 1]));
    }
  }
  return entries;
}

// The continuation nine in ten of the indented lines directly under entries share,
// when at least five do; marked lines first, since 31 spaces and a mark
// also make a plain line.
LayoutContinuation ListingContinuation(const std::vector<Indented>& under) {
  std::map<char, std::size_t> marks;
  for (const Indented& read : under) {
    if (read.mark) ++marks[*read.mark];
  }
  std::vector<LayoutContinuation> candidates;
  if (!marks.empty()) {
    const auto most = std::max_element(marks.begin(), marks.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    candidates.push_back({ContinuationStyle::kMarked, most->first});
  }
  for (const ContinuationStyle style :
       {ContinuationStyle::kSpaces, ContinuationStyle::kTabs, ContinuationStyle::kOneSpace}) {
    candidates.push_back({style});
  }
  for (const LayoutContinuation& candidate : candidates) {
    const auto fitting = static_cast<std::size_t>(
        std::count_if(under.begin(), under.end(), [&](const Indented& read) { return Fits(read, candidate); }));
    if (static_cast<int>(fitting) >= kLeastEntries && MostOf(fitting, under.size())) return candidate;
  }
  return {};
}

// The continuation of a listing of `own` layout, however few its entries:
// every indented line under an entry fits it.
LayoutContinuation OwnContinuation(const std::vector<Indented>& under, const LayoutContinuation& own) {
  if (under.empty() ||
      !std::all_of(under.begin(), under.end(), [&](const Indented& read) { return Fits(read, own); })) {
    return {};
  }
  return {own.style, own.mark};
}

int MostCommon(const std::map<int, int>& counts, int otherwise) {
  if (counts.empty()) return otherwise;
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The third pass: continuation lines stand under their entry or under one
// another; their columns make the continuation's.
template <LayoutDepth depth>
void ReadContinuationLines(std::span<const std::string_view> lines, Layout& layout) {
  std::map<int, int> text_columns, mark_columns;
  bool under_entry = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    LineReading& reading = layout.lines[k];
    if (reading.role == LineRole::kEntry) {
      under_entry = true;
      continue;
    }
    const std::optional<std::size_t> text =
        under_entry ? ContinuationTextStart(lines[k], layout.continuation) : std::nullopt;
    under_entry = text.has_value();
    if (!text) continue;
    reading.role = LineRole::kContinuation;
    reading.text = *text;
    if constexpr (depth == LayoutDepth::kLines) continue;
    ++text_columns[ColumnOf(lines[k], *text)];
    if (layout.continuation.style == ContinuationStyle::kMarked) {
      ++mark_columns[ColumnOf(lines[k], lines[k].find(layout.continuation.mark))];
    }
  }
  if constexpr (depth == LayoutDepth::kLines) return;
  layout.continuation.text_column = MostCommon(text_columns, layout.description_column);
  layout.continuation.mark_column = MostCommon(mark_columns, 0);
}

// Where most entries with the listing's fields hold no description on
// their line, their descriptions start on the continuation lines: the
// description column is theirs. A date layout's one-space lines hold the
// long description beside the short one on the line, which stays.
void TakeDescriptionsBelow(const Entries& entries, Layout& layout) {
  int described = 0;
  for (const auto& [column, count] : entries.description_columns) described += count;
  if (entries.bare <= described) return;
  switch (layout.continuation.style) {
    case ContinuationStyle::kNone:
    case ContinuationStyle::kPadded:
    case ContinuationStyle::kOneSpace: return;
    case ContinuationStyle::kSpaces:
    case ContinuationStyle::kMarked:
    case ContinuationStyle::kTabs: break;
  }
  layout.descriptions_below = true;
  layout.description_column = layout.continuation.text_column;
}

// A line the default rule padded: a run of spaces from its cut (at most
// the column after the rule's last) past the screen's last column, where
// the rest starts on the next screen row.
bool IsPadded(std::string_view line) {
  constexpr auto kCut = static_cast<std::size_t>(kWrapColumn);
  constexpr std::size_t kScreenEnd = 80;
  if (line.size() <= kScreenEnd) return false;
  return line.substr(kCut, kScreenEnd + 1 - kCut).find_first_not_of(' ') == std::string_view::npos;
}

// The last pass: the lines of each role counted; a QuickBBS listing with
// an entry the rule padded is a padded one.
void CountRoles(std::span<const std::string_view> lines, Layout& layout) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const LineRole role = layout.lines[k].role;
    if (role == LineRole::kEntry) ++layout.entries;
    if (role == LineRole::kOther) ++layout.other_lines;
    if (layout.continuation.style == ContinuationStyle::kNone && role == LineRole::kEntry &&
        layout.fields.empty() && IsPadded(lines[k])) {
      layout.continuation.style = ContinuationStyle::kPadded;
    }
  }
  if (layout.quickbbs()) layout.continuation.text_column = 0;
}

}  // namespace

std::optional<std::size_t> ContinuationTextStart(std::string_view line,
                                                 const LayoutContinuation& continuation) {
  if (line.empty() || !IsBlank(line[0]) || !Fits(ReadIndented(line), continuation)) {
    return std::nullopt;
  }
  std::size_t at = 0;
  while (IsBlank(line[at])) ++at;
  if (continuation.style == ContinuationStyle::kMarked) at = SkipSpaces(line, at + 1);
  return at;
}

namespace {

// The rest of the layout to its lines alone, once its fields are known.
Layout ReadLines(std::span<const std::string_view> lines, const std::vector<NamedLine>& named,
                 const Layout* own, Layout layout) {
  const Entries entries = ReadEntries<LayoutDepth::kLines>(lines, named, layout);
  layout.continuation = ListingContinuation(entries.under);
  if (layout.continuation.style == ContinuationStyle::kNone && own) {
    layout.continuation = OwnContinuation(entries.under, own->continuation);
  }
  ReadContinuationLines<LayoutDepth::kLines>(lines, layout);
  return layout;
}

// The passes after the fields are known, for the whole layout.
void ReadEntriesAndLines(std::span<const std::string_view> lines, const std::vector<NamedLine>& named,
                         const Layout* own, Layout& layout) {
  const Entries entries = ReadEntries<LayoutDepth::kWhole>(lines, named, layout);
  layout.description_column = MostCommon(entries.description_columns, kDescriptionColumn);
  layout.continuation = ListingContinuation(entries.under);
  if (layout.continuation.style == ContinuationStyle::kNone && own) {
    layout.continuation = OwnContinuation(entries.under, own->continuation);
  }
  ReadContinuationLines<LayoutDepth::kWhole>(lines, layout);
  TakeDescriptionsBelow(entries, layout);
  CountRoles(lines, layout);
}

}  // namespace

Layout ReadLayout(std::span<const std::string_view> lines, const Layout* own, LayoutDepth depth) {
  Layout layout;
  layout.lines.resize(lines.size());
  const std::vector<NamedLine> named = ReadNames(lines);
  layout.fields = ListingFields(named);
  if (layout.fields.empty() && own && !own->fields.empty()) layout.fields = OwnFields(named, own->fields);
  if (depth == LayoutDepth::kLines) return ReadLines(lines, named, own, std::move(layout));
  ReadEntriesAndLines(lines, named, own, layout);
  return layout;
}

Layout ReadLayoutWithoutFields(std::span<const std::string_view> lines) {
  Layout layout;
  layout.lines.resize(lines.size());
  ReadEntriesAndLines(lines, ReadNames(lines), nullptr, layout);
  return layout;
}

}  // namespace corvenda
