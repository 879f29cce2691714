// How the reports of the runs that store nothing are printed: for --check
// and --diff a line for each listing that a run would change, with the
// number of its lines that would change, its diff, and a summary; for
// --layout a line for each listing's layout, and a summary.
//
// On a file or a pipe the report is plain: a line per listing, "NAME: N
// lines would change", the diff lines carrying the listing's own bytes, and
// the summary. On a terminal it is drawn on the PC screen like the rest of
// the program's output: in colour, the listing's bytes shown as text, its
// control bytes in caret notation (ESC as ^[), so that none acts on the
// screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "console/console.h"
#include "host/output_stream.h"
#include "run/area_files.h"

namespace corvenda {

class ReportPrinter {
 public:
  // `screen`: the lines are drawn on `console`, which is null when there
  // is nothing to draw; otherwise they are written to `out`. `list`: a line
  // per listing and the summary; `diff`: the diffs. `colour`: whether its
  // lines are coloured.
  ReportPrinter(Console* console, OutputStream& out, bool screen, bool list, bool diff,
                bool colour)
      : console_(console), out_(out), list_(list), diff_(diff), screen_(screen), colour_(colour) {}

  bool on_screen() const { return screen_; }
  bool wants_diff() const { return diff_; }

  // A listing that was checked; `changed_lines` 0 for one that stays. Its
  // diff, if one is wanted, follows line by line.
  // `unwritable`: a form cannot write it whole, and it is counted apart.
  // `edits`: what --add-files and --drop-missing would do, the first line
  // before the count, the others on lines of their own after it.
  void Checked(const Text& name, int changed_lines, bool unwritable = false,
               const std::vector<std::string>& edits = {});
  // A listing the default rule leaves as it is, of `layout` ("counter
  // layout"): a line of its own, counted apart.
  void Left(const Text& name, std::string_view layout);
  void DiffLine(std::string_view line);
  // A listing's layout in words (--layout), and whether it is QuickBBS.
  void Layout(const Text& name, std::string_view words, bool quickbbs);
  // A listing against its area's files (--files): a line for a listing
  // that does not match them, then a line for each finding.
  void Files(const Text& name, const FilesFindings& findings);
  // The summary of the listings checked, or of the layouts reported;
  // `board` names the form of the listings that cannot be written.
  void Summary(std::string_view board = {});
  // Sends what is held back, before anything else reaches the output.
  void Flush() { if (!screen_) out_.Flush(); }

  int listings_changed() const { return listings_changed_; }
  int listings_unmatched() const { return files_unmatched_; }

 private:
  // `fit`: on the screen, broken into its rows (run/screen_rows.h); a diff
  // line never is.
  void Line(const char* colour, std::string_view bytes, bool fit = true);

  Console* console_;
  OutputStream& out_;
  bool list_;
  bool diff_;
  bool screen_;
  bool colour_;
  int listings_checked_ = 0;
  int listings_changed_ = 0;
  int listings_unwritable_ = 0;
  int listings_left_ = 0;
  // Of --layout: the listings reported, and those of the QuickBBS layout.
  int layouts_ = 0;
  int quickbbs_layouts_ = 0;
  // Of --files: the listings compared, those that do not match, and their
  // findings.
  int files_compared_ = 0;
  int files_unmatched_ = 0;
  long long files_not_listed_ = 0;
  long long entries_without_file_ = 0;
  long long lines_changed_ = 0;
  // Of the diff being shown: the "---" and "+++" lines still to come.
  int header_lines_ = 0;
};

}  // namespace corvenda
