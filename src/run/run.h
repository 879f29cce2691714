// class Run: one run of the program, from the command tail to its exit
// status. It keeps the order of the steps and the walk over the areas; the
// parts it owns decide where output goes (OutputPlan), report a problem
// (ProblemReport) and report what a run that stores nothing would change
// (ChangeReport); the work of --keep-layout and of the forms over a
// listing is in run/keep_layout.h and run/write_form.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/failure.h"
#include "base/text.h"
#include "files/files.h"
#include "listing/listing.h"
#include "listing/listing_reader.h"
#include "listing/text_file.h"
#include "rewrap/rewrap_rule.h"
#include "run/change_report.h"
#include "run/entry_files.h"
#include "run/listing_work.h"
#include "run/options.h"
#include "run/output_plan.h"
#include "run/problem_report.h"
#include "run/program.h"
#include "run/rule_listings.h"
#include "run/run_stage.h"
#include "run/shared_listings.h"

namespace corvenda {

class Run {
 public:
  explicit Run(Host& host) : host_(host), plan_(options_, host), problem_report_(plan_, host.keyboard) {}

  // Start-up, then the usage screen or a trimming run, then Finish; any
  // failure on the way ends in problem reporting. Gives the exit status.
  int Main(std::string_view command_tail);

 private:
  enum class Request { kTrimmingRun, kUsage, kHelp, kVersion, kRefusedOption };

  // Main without the last look at the screen's output.
  int Steps(std::string_view command_tail);
  Request StartUp(std::string_view command_tail);
  // False when a stop request ended it before an area.
  bool TrimmingRun();
  int Stopped();
  // Writing the report of --check or --diff to a file or a pipe failed;
  // the run ends with one line on standard error and status 2.
  int ReportWriteFailure(FailureKind failure);
  void CountControlLines();
  void ShowProgressDots();
  void ProcessArea(TextFileReader& control_file);
  // False for a control line that names no area.
  bool TakeAreaPath(const Text& control_line);
  Text ListingName() const;
  // The most lines a listing is read with; 0 for no limit.
  int ReadingLimit() const;
  // Which control lines name the same listing: the change report's, or for
  // a run that stores in a form or under --keep-layout, the run's own.
  const SharedListings& Namings() const;
  ListingUse Use() const;
  void LoadListing();
  // The work of the run's mode over the listing read.
  void WorkOnListing();
  // --layout: what the reader finds of the listing, reported.
  void ReportLayout();
  // --files: the listing against its area's files, reported.
  void ReportFiles();
  // The files of the area in hand, by name and kind (the sizes and times
  // of the few that are added are read then); nothing, and named, for a
  // directory that cannot be read.
  std::optional<std::vector<DirectoryEntry>> AreaFiles();
  bool RuleLooksAtLayout() const;
  // Nothing when the default rule is for the listing in hand.
  std::optional<LeftListing> LeftByRuleAtFirstReading();
  void LeaveToItsLayout(const LeftListing& left);
  // After a form's or --keep-layout's work.
  void TakeWork();
  void EditEntriesOfArea();
  void TakeEdits();
  std::vector<std::string> CheckedEdits() const;
  // --for and --unwrap: the listing written anew.
  ListingWork RewriteListing();
  // With --to: the file beside the listing as it is, or nothing for one
  // that is missing.
  std::string ReadTarget();
  // The default rule over the listing: the lines it changes.
  int RewrapListing();
  // Whether the rule changes the entry; the entry becomes its result unless
  // the run `counts_only`.
  bool RewrapChanges(ListingEntry& entry, bool counts_only) const;
  // A listing the work made longer than the limit fails.
  void HoldToLineLimit() const;
  // Where the result goes: the listing, or with --to the file beside it.
  Text StoredName() const;
  void StoreListing();
  int ReportProblem(FailureKind kind);
  int ProblemStatus() const;
  void Finish();

  Host& host_;
  Options options_;
  OutputPlan plan_;
  ProblemReport problem_report_;
  // For --check and --diff, once the run has begun.
  std::optional<ChangeReport> change_report_;
  // For a run that stores in a form or under --keep-layout: the control
  // lines that name the same listing.
  SharedListings namings_;
  // Whether the rule was for each listing that several control lines
  // name, when it was first read.
  std::unordered_map<std::string, std::optional<LeftListing>> first_readings_;

  RunStage run_stage_ = RunStage::kStartUp;
  Text area_path_;
  long long control_line_count_ = 0;
  // The control line being worked on, from 1.
  long long control_line_ = 0;
  RewrapRule rule_;
  std::unique_ptr<Listing> listing_ = std::make_unique<Listing>();
  // What a listing is read whole into.
  ListingBuffer listing_buffer_;
  // What the work over the listing in hand came to.
  ListingWork work_;
  // The layout of the listing in hand when the default rule is not for it
  // and leaves it ("counter layout"); empty otherwise.
  std::string other_layout_;
  // What --add-files and --drop-missing made of the listing in hand.
  EntryEdits edits_;
  // The listings named more than once whose edits' lines were said.
  std::unordered_set<std::string> edits_said_;
  // A listing was kept as it was, named in a diagnostic: the run ends
  // with the status of a problem.
  bool listing_kept_ = false;
};

}  // namespace corvenda
