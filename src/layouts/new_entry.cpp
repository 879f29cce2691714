/*
 * Writes the lines a new file adds to a listing, in the form of the listing's own entries. The
 * constructor learns the field forms, the gap before descriptions and the layout's shape once;
 * Write changes none of them, so one writer serves many files. Write first has Head build the name
 * and fields or refuse the file, and only an accepted file with words goes on to the layout's way
 * of holding descriptions. Outside QuickBBS layouts the words pass through Flow, which gives rows
 * parted by newlines, and AddRows makes a line of each.
 */
#include "layouts/new_entry.h"

#include <algorithm>
#include <limits>
#include <map>

#include "layouts/columns.h"
#include "layouts/fields.h"
#include "layouts/reflow.h"
#include "layouts/word_flow.h"
#include "rewrap/rewrap.h"

namespace corvenda {
namespace {

bool IsControl(char c) {
  // A name may hold code page 437 bytes from 0x80 up. Where char is signed they would be negative
  // and pass for control bytes, hence the cast.
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

// The layout without its lines' readings, which a writer does not need.
Layout ShapeOf(const Layout& layout) {
  // Write asks quickbbs(), LeavesRoomForText and ContinuationPrefix of this copy, so a member they
  // come to depend on has to be copied here too.
  Layout shape;
  shape.fields = layout.fields;
  shape.description_column = layout.description_column;
  shape.descriptions_below = layout.descriptions_below;
  shape.continuation = layout.continuation;
  return shape;
}

// Where fields follow the name, the columns most entries leave between
// their fields and a description on the same line.
int DescriptionGap(std::span<const std::string_view> lines, const Layout& layout) {
  constexpr int kExportGap = 2;
  if (layout.fields.empty() || layout.fields.front().place != FieldPlace::kAfterName) return kExportGap;
  std::map<int, int> gaps;
  for (std::size_t k = 0; k < lines.size() && k < layout.lines.size(); ++k) {
    const LineReading& reading = layout.lines[k];
    if (reading.role != LineRole::kEntry || !reading.fields || reading.text >= lines[k].size()) continue;
    const std::vector<FieldWord> words = FieldWordsOf(lines[k]);
    if (words.size() < layout.fields.size()) continue;
    ++gaps[ColumnOf(lines[k], reading.text) - ColumnOf(lines[k], words[layout.fields.size() - 1].end)];
  }
  // The map runs from the smallest gap up and max_element keeps the first of equals, so a tie goes
  // to the smaller gap.
  const auto most = std::max_element(gaps.begin(), gaps.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == gaps.end() ? kExportGap : most->first;
}

NewEntry Refused(std::string reason) { return {{}, std::move(reason)}; }

// Spaces after `line` up to `column`, and at least one.
std::string PaddedTo(std::string line, int column) {
  // A line of 24 bytes padded to column 14 gains one space and is not cut: the new size is the
  // larger of 25 and 13.
  line.resize(std::max(line.size() + 1, static_cast<std::size_t>(std::max(column - 1, 0))), ' ');
  return line;
}

std::string Joined(const Words& words) {
  std::string joined;
  for (const std::string_view word : words.list) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// The rows of a flow, parted.
void AddRows(const Rows& rows, std::vector<std::string>& lines) {
  std::string_view text = rows.text;
  for (std::size_t cut = text.find('\n'); cut != std::string_view::npos; cut = text.find('\n')) {
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut + 1);
  }
  lines.emplace_back(text);
}

}  // namespace

NewEntryWriter::NewEntryWriter(std::span<const std::string_view> lines, const Layout& layout, int width)
    : layout_(ShapeOf(layout)),
      forms_(LearnFieldForms(lines, layout)),
      description_gap_(DescriptionGap(lines, layout)),
      width_(width) {}

NewEntry NewEntryWriter::Head(const NewFile& file) const {
  const std::string_view name = file.name;
  if (name.find(' ') != std::string_view::npos) return Refused("the name holds a space");
  if (std::any_of(name.begin(), name.end(), IsControl)) return Refused("the name holds a control byte");
  if (file.outside_cp437) return Refused("the name holds a character with no form in code page 437");
  // A POSIX directory may hold names that no DOS name can be, which a
  // board would take for a path or a wildcard.
  if (name.find_first_of("\\/*?\"<>|") != std::string_view::npos) {
    return Refused("the name holds a byte no DOS name holds");
  }
  if (!StartsWithName(name)) return Refused("the listing would read no entry of that name");
  std::string line(name);
  // The last column of the word before the field: the name, then each field.
  int end = LastColumn(line);
  for (std::size_t k = 0; k < layout_.fields.size(); ++k) {
    const Field& field = layout_.fields[k];
    const std::string text = FieldText(forms_[k], file.size, file.time);
    const int length = static_cast<int>(text.size());
    // For a field placed after the name, the column is a count of spaces: with the name ending at
    // column 11 and a count of 2, the field starts at 14.
    int start = end + 1 + field.column;
    if (field.place == FieldPlace::kColumn) {
      // A size is placed by its last column: seven digits ending at column 22 start at 16.
      start = field.kind == FieldKind::kSize ? field.column - length + 1 : field.column;
    }
    // At least one space must part the words: a field at column 12 can follow a name ending at 10,
    // but not one ending at 11.
    if (start < end + 2) {
      if (k == 0) return Refused("the name is too long to leave the fields at their columns");
      return Refused("its " + std::string(field.kind == FieldKind::kSize ? "size" : "fields") +
                     " would not fit the listing's columns");
    }
    line.resize(static_cast<std::size_t>(start - 1), ' ');
    line += text;
    end = start + length - 1;
  }
  return {{std::move(line)}, {}};
}

NewEntry NewEntryWriter::Write(const NewFile& file, std::string_view description) const {
  NewEntry entry = Head(file);
  Words words;
  AddWords(description, words);
  // A refused entry has no first line, so it must leave before front() is called below.
  if (!entry.refusal.empty() || words.empty()) return entry;
  std::vector<std::string>& lines = entry.lines;
  std::string first = std::move(lines.front());
  lines.clear();
  // The default rule makes rows of a QuickBBS entry's one line.
  if (layout_.quickbbs()) {
    lines.push_back(PaddedTo(std::move(first), kDescriptionColumn) + Joined(words));
    return entry;
  }
  // With no limit on the row's end, the flow keeps the words on one row.
  const int end = LeavesRoomForText(layout_, width_) ? width_ : std::numeric_limits<int>::max();
  const std::string prefix = ContinuationPrefix(layout_);
  if (layout_.continuation.style == ContinuationStyle::kOneSpace) {
    lines.push_back(PaddedTo(std::move(first), layout_.description_column) + Joined(words));
    AddRows(Flow(prefix, end, prefix, end, words, "\n"), lines);
  } else if (layout_.descriptions_below) {
    lines.push_back(std::move(first));
    AddRows(Flow(prefix, end, prefix, end, words, "\n"), lines);
  } else {
    // The gap is counted from where this entry's own fields end, since that column moves with the
    // length of the name.
    const bool after_fields = !layout_.fields.empty() && layout_.fields.front().place == FieldPlace::kAfterName;
    std::string first_prefix = after_fields
                                   ? first + std::string(static_cast<std::size_t>(std::max(description_gap_, 1)), ' ')
                                   : PaddedTo(std::move(first), layout_.description_column);
    AddRows(Flow(first_prefix, end, prefix, end, words, "\n"), lines);
  }
  return entry;
}

}  // namespace corvenda
