/*
 * Turns what a run finds out about each listing into report lines and running counts, and closes
 * with a summary made from those counts. Checked, Left, Layout and Files count a listing whether
 * or not a line is printed for it, so Summary must come after them. DiffLine belongs after the
 * Checked call of the same listing, which sets how many header lines its diff still has to come.
 * Lines go out through Line, which decides between plain bytes, coloured text and the screen; an
 * uncoloured diff off the screen bypasses it.
 */
#include "run/report_printer.h"

#include <string>

#include "run/screen_rows.h"

namespace corvenda {
namespace {

constexpr char kNameColour[] = "\x1b[1;33m";
constexpr char kHeaderColour[] = "\x1b[1;37m";
constexpr char kHunkColour[] = "\x1b[36m";
constexpr char kRemovedColour[] = "\x1b[31m";
constexpr char kAddedColour[] = "\x1b[32m";
constexpr char kPlainColour[] = "\x1b[0m";

std::string Lines(long long count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// The bytes without their line end, every control byte in caret notation.
std::string Visible(std::string_view bytes) {
  // One LF goes first and then one CR, so "abc\r\n" is left as "abc"; in the other order the CR
  // would still be hidden behind the LF.
  if (bytes.ends_with('\n')) bytes.remove_suffix(1);
  if (bytes.ends_with('\r')) bytes.remove_suffix(1);
  std::string shown;
  shown.reserve(bytes.size());
  for (const char byte : bytes) {
    // Where char is signed, a byte above 0x7F is negative and would pass the test for control
    // bytes below.
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) {
      shown += '^';
      // Flipping bit 0x40 gives the caret letter: ESC, 0x1B, becomes 0x5B, "[", and 0x7F becomes
      // 0x3F, "?".
      shown += static_cast<char>(code ^ 0x40);
    } else {
      shown += byte;
    }
  }
  return shown;
}

const char* ColourOf(std::string_view line) {
  // The line must hold at least one byte, since front() has no meaning on an empty one.
  switch (line.front()) {
    case '@': return kHunkColour;
    case '-': return kRemovedColour;
    case '+': return kAddedColour;
    default: return kPlainColour;
  }
}

}  // namespace

void ReportPrinter::Checked(const Text& name, int changed_lines, bool unwritable,
                           const std::vector<std::string>& edits) {
  ++listings_checked_;
  // Counted before the early return below, so a listing that stays as it is can still be reported
  // as unwritable.
  if (unwritable) ++listings_unwritable_;
  const std::string listing(name.Bytes());
  if (changed_lines == 0) {
    // What an archive said is news, though nothing changes.
    if (list_ && edits.size() > 1) {
      for (std::size_t k = 1; k < edits.size(); ++k) Line(kPlainColour, listing + ": " + edits[k] + "\n");
    }
    return;
  }
  ++listings_changed_;
  lines_changed_ += changed_lines;
  if (list_) {
    // The count of edits leads the sentence when there is one: with 3 changed lines the line reads
    // "NAME: EDITS, 3 lines would change". With no edits, or an empty first element, it starts at
    // the number.
    const std::string before = edits.empty() || edits.front().empty() ? "" : edits.front() + ", ";
    Line(kNameColour, listing + ": " + before + Lines(changed_lines) + " would change\n");
    for (std::size_t k = 1; k < edits.size(); ++k) Line(kPlainColour, listing + ": " + edits[k] + "\n");
  }
  // Set even when no line per listing is wanted, because the diff can be asked for alone. It is
  // assigned, not added to, so a listing whose diff was never shown leaves nothing over for the
  // next.
  header_lines_ = 2;
}

void ReportPrinter::Left(const Text& name, std::string_view layout) {
  ++listings_checked_;
  ++listings_left_;
  if (list_) Line(kNameColour, std::string(name.Bytes()) + ": " + std::string(layout) + ", left as it is\n");
}

void ReportPrinter::DiffLine(std::string_view line) {
  // The plain report carries the line untouched, with its own line end and control bytes. The
  // header count is not kept up here, as it does nothing but choose a colour.
  if (!screen_ && !colour_) {
    out_.Write(line);
    return;
  }
  // A removed line that starts with "--" starts as a header does.
  const bool header = header_lines_ > 0;
  if (header) --header_lines_;
  Line(header ? kHeaderColour : ColourOf(line), line, /*fit=*/false);
}

void ReportPrinter::Layout(const Text& name, std::string_view words, bool quickbbs) {
  ++layouts_;
  if (quickbbs) ++quickbbs_layouts_;
  Line(kNameColour, std::string(name.Bytes()) + ": " + std::string(words) + "\n");
}

void ReportPrinter::Files(const Text& name, const FilesFindings& findings) {
  ++files_compared_;
  if (findings.matches()) return;
  ++files_unmatched_;
  // Totals over the unmatched listings, which Summary words in the same way as the single
  // listing's line below.
  files_not_listed_ += static_cast<long long>(findings.not_listed.size());
  entries_without_file_ += static_cast<long long>(findings.without_file.size());
  const std::string listing(name.Bytes());
  Line(kNameColour, listing + ": " +
                        FindingsWords(static_cast<long long>(findings.not_listed.size()),
                                      static_cast<long long>(findings.without_file.size())) +
                        "\n");
  for (const DirectoryEntry* file : findings.not_listed) {
    Line(kPlainColour, listing + ": " + file->name + " not listed\n");
  }
  for (const FileEntry& entry : findings.without_file) {
    Line(kPlainColour, listing + " line " + std::to_string(entry.line + 1) + ": " + std::string(entry.name) +
                           " not in the directory\n");
  }
}

void ReportPrinter::Summary(std::string_view board) {
  if (!list_) return;
  // The kind of report is told from the counts: compared files come first, then layouts, and
  // otherwise the listings checked, even when there were none.
  if (files_compared_ > 0) {
    const int matching = files_compared_ - files_unmatched_;
    std::string summary = std::to_string(files_compared_) + (files_compared_ == 1 ? " listing, " : " listings, ") +
                          std::to_string(matching) + (matching == 1 ? " matches its files" : " match their files");
    if (files_unmatched_ > 0) {
      summary += ", " + std::to_string(files_unmatched_) + (files_unmatched_ == 1 ? " does not (" : " do not (") +
                 FindingsWords(files_not_listed_, entries_without_file_) + ")";
    }
    Line(kPlainColour, summary + "\n");
    return;
  }
  if (layouts_ > 0) {
    const int others = layouts_ - quickbbs_layouts_;
    Line(kPlainColour, std::to_string(layouts_) + (layouts_ == 1 ? " listing, " : " listings, ") +
                           std::to_string(quickbbs_layouts_) + " QuickBBS, " + std::to_string(others) +
                           (others == 1 ? " of another layout\n" : " of other layouts\n"));
    return;
  }
  // With 3 listings checked, 1 of them changing in 4 lines and 1 left, this gives "3 listings
  // checked, 1 would change (4 lines), 1 left as it is".
  std::string summary = std::to_string(listings_checked_) +
                        (listings_checked_ == 1 ? " listing" : " listings") + " checked, ";
  summary += listings_changed_ == 0
                 ? std::string("none would change")
                 : std::to_string(listings_changed_) + " would change (" + Lines(lines_changed_) + ")";
  if (listings_unwritable_ > 0) {
    summary += ", " + std::to_string(listings_unwritable_) + " cannot be written for " + std::string(board);
  }
  if (listings_left_ > 0) {
    summary += ", " + std::to_string(listings_left_) +
               (listings_left_ == 1 ? " left as it is" : " left as they are");
  }
  Line(kPlainColour, summary + "\n");
}

void ReportPrinter::Line(const char* colour, std::string_view bytes, bool fit) {
  // Without colour the screen is still sent the plain sequence, so the line does not take on a
  // colour left from before.
  if (!colour_) colour = kPlainColour;
  if (!screen_) {
    if (!colour_) {
      out_.Write(bytes);
    } else {
      // Visible removes the line end, so one is put back after the reset; the uncoloured branch
      // writes the bytes with the end they came with.
      out_.Write(std::string(colour) + Visible(bytes) + kPlainColour + "\n");
    }
    return;
  }
  const std::string shown = Visible(bytes);
  if (fit) {
    for (const std::string& row : ScreenRows(shown, kScreenColumns)) ShowRow(*console_, colour, row);
    return;
  }
  // In pieces: caret notation can make a long line longer than one text.
  constexpr std::size_t kPiece = 16 * 1024;
  console_->ShowText(Text(colour));
  // A shown line of 40,000 bytes goes out in pieces of 16,384, 16,384 and 7,232, between one
  // colour sequence and one reset.
  for (std::size_t at = 0; at < shown.size(); at += kPiece) {
    console_->ShowText(Text(std::string_view(shown).substr(at, kPiece)));
  }
  console_->ShowText(Text(kPlainColour) + Text("\r\n"));
}

}  // namespace corvenda
