// class Run: the state of one run and the steps that work on it. Its members
// live in run.cpp (the driver), usage.cpp and problem_report.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "base/numeric.h"
#include "base/text.h"
#include "console/console.h"
#include "run/change_report.h"
#include "run/listing.h"
#include "run/options.h"
#include "run/program.h"
#include "run/run_stage.h"
#include "run/shared_listings.h"
#include "run/text_file.h"

namespace corvenda {

class Run {
 public:
  explicit Run(Host& host) : host_(host) {}

  // Start-up, then the usage screen or a trimming run, then Finish; any
  // failure on the way ends in problem reporting. Gives the exit status.
  int Main(std::string_view command_tail);

 private:
  enum class Request { kTrimmingRun, kUsage, kHelp, kVersion, kUnknownOption };

  // Main without the last look at the screen's output.
  int Steps(std::string_view command_tail);
  Request StartUp(std::string_view command_tail);
  // False when a stop request ended it before an area.
  bool TrimmingRun();
  int Stopped();
  // Whether writing the report of --check or --diff to a file or a pipe
  // failed; the run then ends with one line on standard error and status 2.
  bool ReportWriteFailed();
  int ReportWriteFailure();
  void CountControlLines();
  void ShowProgressDots();
  void ProcessArea(TextFileReader& control_file);
  // False for a control line that names no area.
  bool TakeAreaPath(const Text& control_line);
  Text ListingName() const;
  ListingUse Use() const;
  ColourChoice ColourChoiceOfRun() const;
  void LoadListing();
  void RewrapListing();
  // Whether the rule changes the entry; the entry becomes its result unless
  // the run `counts_only`.
  bool RewrapChanges(Text& entry, Verdict verdict, bool counts_only) const;
  void StoreListing();
  // The area's step once its listing is re-wrapped, when nothing is stored:
  // the check of the store, then what the report says of the listing.
  void CheckListing();
  // The host name of the listing when another control line names it too.
  const std::string* SharedName() const;
  void HoldListing(const std::string& shared);
  void ReportHeld(const HeldListing& held);
  void FlushChangeReport();
  // The listing's line in the report, and its diff when one is wanted:
  // `changed` entries of `entries` differ from `original`.
  void ReportListing(const Text& name, int changed, std::string_view original,
                     std::span<const std::uint64_t> ends, std::span<const Text> entries);
  int ProblemStatus() const;
  void PrepareScreen();
  void Finish();

  void ShowUsage();
  void ShowOptions();
  void ShowVersion();
  void RefuseOption();

  int ReportProblem(FailureKind kind);
  void ShowReportLines();
  void FatalNotice(const Failure& failure) noexcept;

  // Whether what standard output does not take goes to standard error: the
  // report of --check and --diff on a file or a pipe takes nothing else.
  bool DiagnosticsToStandardError() const {
    return (!options_.stores() || options_.quiet) && !host_.report.ShowsScreen();
  }
  // Whether the run shows its banner, heading and progress.
  bool ShowsProgress() const {
    return !options_.quiet && (!change_report_ || change_report_->on_screen());
  }
  // A line on standard error: "corvenda: " and the words, in the report's
  // red where standard error is a terminal that takes colour.
  void Diagnose(std::string_view words);
  // The problem report as such lines: the same words as on the screen.
  void DiagnoseProblem(FailureKind kind);

  Console& console();
  // The screen is drawn on standard error from now on.
  void DrawOnStandardError();

  Host& host_;
  std::optional<Console> console_;

  Options options_;
  // For --check and --diff, once the run has begun.
  std::optional<ChangeReport> change_report_;
  SharedListings shared_;

  RunStage run_stage_ = RunStage::kStartUp;
  Text area_path_;
  long long control_line_count_ = 0;
  // The control line being worked on, from 1.
  long long control_line_ = 0;
  RewrapRule rule_;
  std::unique_ptr<Listing> listing_ = std::make_unique<Listing>();
  // What a listing is read whole into.
  ListingBuffer listing_buffer_;
  // Entries that the re-wrap, or writing them back, changes.
  int changed_entries_ = 0;
  bool reporting_ = false;
  bool screen_prepared_ = false;
  bool on_error_screen_ = false;
};

// Texts of the run as they reach the console.
namespace texts {
inline const Text kEsc("\x1b");
inline const Text kCrLf("\r\n");
}  // namespace texts

}  // namespace corvenda
