/*
 * Works out from the options and the two standard streams where output goes, and writes it there.
 * The routing answers are computed afresh at each call; what lasts is the console, the progress
 * line and two flags. The first call of console() fixes the terminal for good, so on_error_screen_
 * has to be set before it.
 */
#include "run/output_plan.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/output_stream.h"
#include "run/screen_rows.h"
#include "run/texts.h"

namespace corvenda {
namespace {

constexpr char kSaidColour[] = "\x1b[31m";
constexpr char kPlainColour[] = "\x1b[0m";

}  // namespace

bool OutputPlan::DiagnosticsOnStandardError() const {
  // A storing run that is not quiet gives false even with standard output on a file: its problem
  // report is still drawn.
  return (!options_.stores() || options_.quiet) && !host_.standard_output.ShowsScreen();
}

bool OutputPlan::ShowsProgress() const {
  return !options_.quiet && (options_.stores() || ReportOnScreen());
}

Console* OutputPlan::ReportConsole() {
  return (ReportLists() || ReportDiffs()) && ReportOnScreen() ? &console() : nullptr;
}

Console& OutputPlan::console() {
  if (!console_) console_.emplace(on_error_screen_ ? host_.error_screen : host_.pc);
  return *console_;
}

// A window of the whole 80 by 25 screen, and a visible block cursor (scan
// lines 0 to 7 of the cell) where the cursor is.
void OutputPlan::PrepareScreen() {
  if (screen_prepared_) return;
  // Set ahead of the console calls, so a failure in them leads to no second set-up.
  screen_prepared_ = true;
  const std::int16_t left = 1, top = 1, right = 80, bottom = 25;
  console().SetWindow(left, top, right, bottom);
  const std::optional<std::int16_t> same_row, same_column;
  const std::int16_t visible = 1, first_scan_line = 0, last_scan_line = 7;
  console().PlaceCursor(same_row, same_column, visible, first_scan_line, last_scan_line);
}

void OutputPlan::DrawOnStandardError() {
  on_error_screen_ = true;
  PrepareScreen();
}

// Has to come before anything makes the console, which would otherwise stay on its first terminal.
bool OutputPlan::RefusalOnScreen() {
  if (!host_.standard_error.ShowsScreen()) return false;
  DrawOnStandardError();
  return true;
}

bool OutputPlan::ProblemOnScreen() {
  if (!DiagnosticsOnStandardError()) {
    // A run that is not quiet meets the condition of PreparesScreenAtStart here, so only the quiet
    // one still needs the set-up.
    if (options_.quiet) PrepareScreen();
    return true;
  }
  if (host_.standard_error.ShowsScreen() && !console_) {
    DrawOnStandardError();
    return true;
  }
  return false;
}

void OutputPlan::ShowProgress(const Text& text) {
  // The progress line is given the Console held in console_ by reference, so console_ must not be
  // replaced while progress_ lives.
  if (!progress_) progress_.emplace(console());
  progress_->Show(text);
}

void OutputPlan::EndProgress(const Text& end) {
  if (!progress_) progress_.emplace(console());
  progress_->End(end);
}

void OutputPlan::LeaveProgress() {
  if (progress_) progress_->Leave();
}

bool OutputPlan::SaysOnScreen() {
  // With standard error sent to a file the last test fails, and the line goes to that file.
  return screen_prepared_ && !on_error_screen_ && !options_.quiet &&
         host_.standard_output.ShowsScreen() && host_.standard_error.SharesOutputScreen();
}

void OutputPlan::Diagnose(std::string_view words) {
  if (!SaysOnScreen()) return DiagnoseOnStandardError(words);
  const std::string colour = ColourOn(true) ? kSaidColour : kPlainColour;
  const std::string line = "corvenda: " + std::string(words);
  // Going through the progress line keeps its record of the cursor true.
  if (progress_) return progress_->Say(colour, line);
  for (const std::string& row : ScreenRows(line, kScreenColumns)) ShowRow(console(), colour, row);
}

// A terminal gets the line in the screen's rows, so that its own wrap
// cuts no word; a file or a pipe gets it whole, for scripts.
void OutputPlan::DiagnoseOnStandardError(std::string_view words) {
  const bool terminal = host_.standard_error.ShowsScreen();
  const bool colour = ColourOn(terminal);
  const std::string said = "corvenda: " + std::string(words);
  std::string lines;
  for (const std::string& row :
       terminal ? ScreenRows(said, kScreenColumns) : std::vector<std::string>{said}) {
    // Each branch ends its own row with the newline, and colour is reset before it.
    lines += colour ? "\x1b[31m" + row + "\x1b[0m\n" : row + "\n";
  }
  host_.standard_error.Write(lines);
  host_.standard_error.Flush();
}

void OutputPlan::DiagnoseDirect(std::string_view bytes) noexcept {
  try {
    host_.standard_error.Write(bytes);
    host_.standard_error.Flush();
  } catch (...) {
    // Nothing is left to tell it with.
  }
}

std::optional<FailureKind> OutputPlan::ReportWriteFailure() const {
  if (!DiagnosticsOnStandardError()) return std::nullopt;
  return host_.standard_output.WriteFailure();
}

// Asks host_.pc directly, so a run that drew nothing makes no console here.
std::optional<FailureKind> OutputPlan::FinishScreen() { return host_.pc.FinishConsoleOutput(); }

bool OutputPlan::ColourOn(bool screen) const {
  const ColourChoice choice = Colour();
  return choice == ColourChoice::kAlways || (choice == ColourChoice::kAuto && screen);
}

// NO_COLOR, set and not empty, means never, unless --color says otherwise.
ColourChoice OutputPlan::Colour() const {
  // An option holding kAuto returns here too, and NO_COLOR then has no say.
  if (options_.colour) return *options_.colour;
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0' ? ColourChoice::kNever : ColourChoice::kAuto;
}

}  // namespace corvenda
