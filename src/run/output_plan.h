// Where a run's output goes, decided in one place from the options and the
// host's streams: the screen (standard output's, or standard error's
// terminal), the report of --check and --diff (standard output, drawn on
// its screen or written as bytes), the diagnostics (lines on standard
// error), whether the run is quiet and what is coloured. It owns the
// console, which is made at its first use: a quiet run that goes well never
// touches the terminal.
#pragma once

#include <optional>
#include <string_view>

#include "base/failure.h"
#include "console/console.h"
#include "host/output_stream.h"
#include "run/options.h"
#include "run/program.h"
#include "run/progress_line.h"

namespace corvenda {

class OutputPlan {
 public:
  // `options` are the run's, read later than the plan is made: the plan
  // looks at them as they are when it is asked.
  OutputPlan(const Options& options, Host& host) : options_(options), host_(host) {}

  // Whether what standard output does not take goes to standard error: the
  // report of --check and --diff on a file or a pipe takes nothing else,
  // and a quiet run keeps its screen untouched.
  bool DiagnosticsOnStandardError() const;
  // Whether the run sets the screen up as it starts.
  bool PreparesScreenAtStart() const { return !options_.quiet && !DiagnosticsOnStandardError(); }
  // Whether the run shows its banner, heading and progress: a report on a
  // file or a pipe is all that goes there.
  bool ShowsProgress() const;

  // Where the report of --check and --diff goes: standard output, drawn on
  // its screen when it shows one.
  bool ReportOnScreen() const { return host_.standard_output.ShowsScreen(); }
  OutputStream& report_stream() const { return host_.standard_output; }
  // Whether the report has a line per listing and the summary (--check),
  // and the diffs (--diff); a quiet run's status alone tells.
  bool ReportLists() const { return (options_.check || options_.layout || options_.files) && !options_.quiet; }
  bool ReportDiffs() const { return options_.diff && !options_.quiet; }
  // The console the report is drawn on; null when it draws nothing (it is
  // quiet, or written as bytes).
  Console* ReportConsole();
  // Whether the report's lines are coloured.
  bool ReportColoured() const { return ColourOn(ReportOnScreen()); }

  // The screen: made at first use, on standard output's terminal unless
  // the drawing moved to standard error's.
  Console& console();
  // Sets the window and the cursor up, once: a quiet run leaves the screen
  // alone until it must show something.
  void PrepareScreen();
  // Whether the screen is left as it was found at the end: a quiet run
  // that showed nothing does not touch it.
  bool LeavesScreenAlone() const { return options_.quiet && !screen_prepared_; }

  // Where an option that is not known is refused: drawn with the usage
  // screen on standard error's terminal (true, with the screen moved
  // there), or a diagnostic (false).
  bool RefusalOnScreen();
  // Where a problem report goes: drawn on the screen (true, with the screen
  // set up for it), or as diagnostics (false). A problem under --check or
  // --diff whose report goes to a file or a pipe moves the drawing to
  // standard error's terminal, where nothing was drawn before.
  bool ProblemOnScreen();
  // Whether the fatal notice is a diagnostic rather than drawn.
  bool NoticeAsDiagnostic() const { return DiagnosticsOnStandardError() && !on_error_screen_; }

  // The line in progress of a run on the screen: its text from the
  // heading on, then its end (run/progress_line.h).
  void ShowProgress(const Text& text);
  void EndProgress(const Text& end);

  // A line the run has to say: "corvenda: " and the words, in the report's
  // red where they go to a terminal that takes colour. On the screen, rows
  // of its own below the line in progress, or after the report's lines so
  // far, while the screen is drawn on standard output's terminal and
  // standard error is that terminal too; else a line on standard error.
  void Diagnose(std::string_view words);
  // The same line on standard error, wherever the screen is.
  void DiagnoseOnStandardError(std::string_view words);
  // Before the problem report is drawn: the cursor below what was said.
  void LeaveProgress();
  // Bytes as they are on standard error, for a notice that must take no
  // memory; a failure to write them is not told.
  void DiagnoseDirect(std::string_view bytes) noexcept;
  // Why the report could not be written to a file or a pipe, once that
  // failed; the run then ends with a diagnostic.
  std::optional<FailureKind> ReportWriteFailure() const;
  // Why what was drawn on standard output's screen could not all be
  // written, once the run is done with it.
  std::optional<FailureKind> FinishScreen();

 private:
  // Colour on a terminal for auto, everywhere for always, nowhere for
  // never. Coloured lines on a file or a pipe are for reading: they carry
  // a listing's control bytes in caret notation, as the screen does.
  bool ColourOn(bool screen) const;
  ColourChoice Colour() const;
  // Nothing was drawn on standard output's screen before: what standard
  // output does not take is all the run shows.
  void DrawOnStandardError();

  const Options& options_;
  Host& host_;
  // Whether the lines said go on the screen.
  bool SaysOnScreen();

  std::optional<Console> console_;
  std::optional<ProgressLine> progress_;
  bool screen_prepared_ = false;
  bool on_error_screen_ = false;
};

}  // namespace corvenda
