#include "run/run.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/files.h"
#include "host/stop_request.h"
#include "layouts/layout.h"
#include "layouts/layout_words.h"
#include "listing/control_file.h"
#include "listing/listing_diff.h"
#include "run/area_files.h"
#include "run/command_tail.h"
#include "run/entry_files.h"
#include "run/keep_layout.h"
#include "run/rule_listings.h"
#include "run/texts.h"
#include "run/usage.h"
#include "run/version.h"
#include "run/write_form.h"

namespace corvenda {
namespace {

Text Banner() {
  return texts::kEsc + Text("[32mCorVenda ") + VersionMark() + Text(" by the CorVenda developers") +
         texts::kCrLf;
}
Text Heading() { return texts::kEsc + Text("Trimming files listings "); }
Text RewritingHeading(const Options& options) {
  if (!options.form) return Text("Unwrapping files listings ");
  return Text("Writing files listings for " + std::string(BoardName(*options.form)) + " ");
}
Text CheckingHeading() { return Text("Checking files listings") + texts::kCrLf; }
Text LayoutHeading() { return Text("Reading the layouts of files listings") + texts::kCrLf; }
Text FilesHeading() { return Text("Comparing files listings with their areas' files") + texts::kCrLf; }
Text CursorBackOverDots(long long count) {
  std::string sequence = "[";
  sequence += std::to_string(count);
  sequence += 'D';
  return texts::kEsc + Text(sequence);
}
Text AreaMarker() { return texts::kEsc + Text("[34mo"); }
Text Done() { return texts::kEsc + Text("[31m Done") + texts::kEsc + Text("[0m") + texts::kCrLf; }
Text StopLine() { return texts::kEsc + Text("[0m") + texts::kCrLf; }

bool AsksForUsage(const Text& tail) { return tail.StripLeading().StripTrailing() == Text("?"); }

}  // namespace

int RunProgram(std::string_view command_tail, Host& host) {
  Run run(host);
  return run.Main(command_tail);
}

// A run's listings are its work: a screen that could not be written does
// not undo them, but the run says so and ends with status 1.
int Run::Main(std::string_view command_tail) {
  const int status = Steps(command_tail);
  if (!options_.stores() || status >= kExitStoppedBase) return status;
  const std::optional<FailureKind> failure = plan_.FinishScreen();
  if (!failure) return status;
  plan_.DiagnoseOnStandardError("standard output: " + std::string(FailureText(*failure)));
  return kExitFailure;
}

int Run::Steps(std::string_view command_tail) {
  try {
    switch (StartUp(command_tail)) {
      case Request::kUsage:
        plan_.PrepareScreen();
        ShowUsage(plan_.console());
        break;
      case Request::kHelp:
        plan_.PrepareScreen();
        ShowUsage(plan_.console());
        ShowOptions(plan_.console());
        break;
      case Request::kVersion:
        plan_.PrepareScreen();
        ShowVersion(plan_.console());
        break;
      case Request::kRefusedOption:
        if (plan_.RefusalOnScreen()) {
          RefuseOption(plan_.console(), options_.refusal_words());
          ShowUsage(plan_.console());
          Finish();
        } else {
          plan_.Diagnose(options_.refusal_words());
        }
        return kExitTrouble;
      case Request::kTrimmingRun:
        if (!TrimmingRun()) return Stopped();
        if (const std::optional<FailureKind> failure = plan_.ReportWriteFailure()) {
          return ReportWriteFailure(*failure);
        }
        break;
    }
    Finish();
    if (listing_kept_) return ProblemStatus();
    if (change_report_ &&
        (change_report_->listings_changed() > 0 || change_report_->listings_unmatched() > 0)) {
      return kExitWouldChange;
    }
    return kExitSuccess;
  } catch (const Failure& failure) {
    return ReportProblem(failure.kind());
  } catch (const std::bad_alloc&) {
    return ReportProblem(FailureKind::kOutOfStringSpace);
  }
}

Run::Request Run::StartUp(std::string_view command_tail) {
  run_stage_ = RunStage::kStartUp;
  options_ = ReadOptions(command_tail);
  // An option the program does not know, or one it refuses where it is
  // given, is refused before the number is read and before any file is
  // opened.
  std::optional<Text> tail;
  if (!options_.refused()) {
    tail = NormalizeCommandTail(options_.rest);
    rule_ = RewrapRule(ReadSecondLineIndent(*tail), options_.all_rows, options_.joined(),
                       options_.lines);
  }
  if (!tail) return Request::kRefusedOption;
  if (plan_.PreparesScreenAtStart()) plan_.PrepareScreen();
  if (options_.help) return Request::kHelp;
  if (AsksForUsage(*tail)) return Request::kUsage;
  if (options_.version) return Request::kVersion;
  return Request::kTrimmingRun;
}

bool Run::TrimmingRun() {
  if (!options_.stores()) change_report_.emplace(plan_, host_.files);
  if (plan_.ShowsProgress()) {
    plan_.console().ShowText(texts::kCrLf);
    plan_.console().ShowText(Banner());
    if (change_report_) {
      plan_.console().ShowText(options_.layout  ? LayoutHeading()
                               : options_.files ? FilesHeading()
                                                : CheckingHeading());
    } else {
      plan_.ShowProgress(options_.rewrites() ? RewritingHeading(options_) : Heading());
    }
  }
  run_stage_ = RunStage::kControlFile;
  CountControlLines();
  if (!change_report_ && plan_.ShowsProgress()) ShowProgressDots();
  TextFileReader control_file(host_.files.OpenForReading(kControlFileName));
  control_line_ = 0;
  do {
    if (host_.stop.Signal() != 0) return false;
    ProcessArea(control_file);
    // A report that can no longer be written ends the run: its findings
    // would be a truncated answer.
    if (plan_.ReportWriteFailure()) return true;
  } while (!control_file.AtEnd());
  if (change_report_) {
    change_report_->Finish(options_.form ? BoardName(*options_.form) : std::string_view());
  } else if (plan_.ShowsProgress()) {
    plan_.EndProgress(Done());
  }
  return true;
}

int Run::ReportWriteFailure(FailureKind failure) {
  plan_.Diagnose("standard output: " + std::string(FailureText(failure)));
  return kExitTrouble;
}

// The areas done so far stay done, the rest are not begun; the colours go
// back to normal on a line of their own.
int Run::Stopped() {
  if (change_report_) change_report_->Flush();
  // Where no progress was shown, there is nothing to end.
  if (!plan_.ShowsProgress()) return kExitStoppedBase + host_.stop.Signal();
  if (change_report_) {
    plan_.console().ShowText(StopLine());
  } else {
    plan_.EndProgress(StopLine());
  }
  Finish();
  return kExitStoppedBase + host_.stop.Signal();
}

// A run that stores nothing, in a form or under --keep-layout learns here
// which lines name the same listing, and counts the lines on its first
// pass over them.
void Run::CountControlLines() {
  const auto each_listing = [this](const SharedListings::Take& take) {
    TextFileReader lines(host_.files.OpenForReading(kControlFileName));
    long long line = 0;
    do {
      const std::optional<Text> area = AreaPathOf(lines.ReadLine());
      ++line;
      // A name too long for a text fails at its own turn.
      if (area && area->Length() + kListingFileName.Length() <= Text::kMaxLength) {
        take(line, *area + kListingFileName);
      }
    } while (!lines.AtEnd());
    control_line_count_ = line;
  };
  if (change_report_) return change_report_->LearnSharedListings(each_listing);
  // A form names what it cannot write once, at the listing's last naming;
  // a listing keeps the layout of its first naming for the rule and
  // --keep-layout, and a listing the rule leaves is named once.
  if (options_.quickbbs) return each_listing([](long long, const Text&) {});
  namings_.Learn(each_listing, SharedListings::HostNamesOf(host_.files));
}

void Run::ShowProgressDots() {
  const Text dot(".");
  for (long long i = 0; i < control_line_count_; ++i) plan_.ShowProgress(dot);
  plan_.ShowProgress(CursorBackOverDots(control_line_count_));
}

void Run::ProcessArea(TextFileReader& control_file) {
  run_stage_ = RunStage::kControlFile;
  Text control_line = control_file.ReadLine();
  ++control_line_;
  if (!TakeAreaPath(control_line)) {
    // A line that names no area.
  } else if (options_.layout) {
    ReportLayout();
  } else if (options_.files) {
    ReportFiles();
  } else {
    run_stage_ = RunStage::kListing;
    LoadListing();
    run_stage_ = RunStage::kLines;
    WorkOnListing();
    // The work may leave the last line ending in an LF.
    if (!listing_->decided_changes) LeaveNoLineEndAfterAnLf(*listing_);
    run_stage_ = RunStage::kStoring;
    // A listing the rule leaves is not the run's to store: one that could
    // not be stored is no problem.
    const bool stays = !other_layout_.empty();
    if (change_report_) {
      if (!stays) host_.files.CheckStorable(StoredName());
      change_report_->Checked(control_line_, StoredName(), work_.changed_lines, *listing_,
                              other_layout_, work_.left && options_.rewrites(), CheckedEdits());
    } else if (work_.changed_lines == 0) {
      // Nothing to write, but a listing that could not be stored is still
      // reported as one.
      if (!stays) host_.files.CheckStorable(StoredName());
    } else {
      StoreListing();
    }
  }
  if (!change_report_ && plan_.ShowsProgress()) plan_.ShowProgress(AreaMarker());
}

bool Run::TakeAreaPath(const Text& control_line) {
  std::optional<Text> area = AreaPathOf(control_line);
  if (!area) return false;
  area_path_ = std::move(*area);
  return true;
}

Text Run::ListingName() const { return area_path_ + kListingFileName; }

Text Run::StoredName() const {
  return options_.to.empty() ? ListingName() : area_path_ + Text("\\") + Text(options_.to);
}

ListingUse Run::Use() const {
  if (options_.layout || options_.files) return ListingUse::kLayout;
  // Entries are put in and taken out of the listing as it was read.
  if (options_.edits_entries()) return options_.rewrites() ? ListingUse::kRewrite : ListingUse::kReflow;
  if (options_.rewrites()) return ListingUse::kRewrite;
  if (options_.keep_layout) return ListingUse::kReflow;
  return change_report_ ? change_report_->UseOf(control_line_) : ListingUse::kStore;
}

// The default rule's limit binds where the rule re-wraps; the other modes
// have none unless one is given.
int Run::ReadingLimit() const {
  if (options_.max_lines) return *options_.max_lines;
  return options_.layout || options_.files || options_.rewrites() || options_.keep_layout ? 0
                                                                                         : kDefaultMaxLines;
}

const SharedListings& Run::Namings() const { return change_report_ ? change_report_->namings() : namings_; }

// Whether the default rule looks at each listing's layout before it
// re-wraps it: not under --quickbbs, which takes every listing for the
// rule's, nor for a form.
bool Run::RuleLooksAtLayout() const {
  return !options_.quickbbs && !options_.rewrites() && !options_.layout && !options_.files;
}

void Run::LoadListing() {
  listing_->max_lines = ReadingLimit();
  listing_->looks_at_layout = RuleLooksAtLayout();
  std::unique_ptr<InputFile> file = change_report_ ? change_report_->HeldInput(control_line_) : nullptr;
  if (!file) file = host_.files.OpenForReading(ListingName());
  if (!ReadListingFrom(std::move(file), rule_, Use(), listing_buffer_, *listing_)) {
    run_stage_ = RunStage::kLines;
    Fail(FailureKind::kSubscriptOutOfRange);
  }
}

// A listing that another line names too is reported at its last naming,
// and read only then.
void Run::ReportLayout() {
  if (!Namings().NoLaterNaming(control_line_)) return;
  run_stage_ = RunStage::kListing;
  LoadListing();
  run_stage_ = RunStage::kLines;
  change_report_->ReportLayout(ListingName(), ReadLayout(LinesOf(*listing_)));
}

// --files: a listing that another line names too is compared at its last
// naming, and read only then. A directory that cannot be read is named,
// and the run goes on to end with a problem's status.
void Run::ReportFiles() {
  if (!Namings().NoLaterNaming(control_line_)) return;
  std::optional<std::vector<DirectoryEntry>> files = AreaFiles();
  if (!files) return;
  run_stage_ = RunStage::kListing;
  LoadListing();
  run_stage_ = RunStage::kLines;
  const std::vector<std::string_view> lines = LinesOf(*listing_);
  // The entries are what each line is, which is all the names need.
  change_report_->ReportFiles(ListingName(),
                              CompareWithFiles(lines, ReadLayout(lines, nullptr, LayoutDepth::kLines), *files));
}

std::optional<std::vector<DirectoryEntry>> Run::AreaFiles() {
  try {
    return AreaFilesOf(host_.files.ReadDirectory(area_path_, EntryFacts::kKinds), options_.to);
  } catch (const Failure& failure) {
    listing_kept_ = true;
    plan_.Diagnose(std::string(area_path_.Bytes()) + ": the directory cannot be read (" +
                   std::string(FailureText(failure.kind())) + ")");
    return std::nullopt;
  }
}

void Run::WorkOnListing() {
  work_ = ListingWork();
  other_layout_.clear();
  edits_ = EntryEdits();
  // The rule decides from the listing as read, before its files change it.
  const std::optional<LeftListing> left =
      options_.rewrites() ? std::nullopt : LeftByRuleAtFirstReading();
  EditEntriesOfArea();
  // A listing kept apart from its files is left as it is, by every mode:
  // what it lists is elsewhere (a CD-ROM not mounted, say).
  if (edits_.kept_apart) return;
  if (options_.rewrites()) {
    work_ = RewriteListing();
    return TakeWork();
  }
  if (left && options_.keep_layout) {
    if (std::optional<ListingWork> kept =
            KeepLayout(*listing_, options_.row_width(), std::string(ListingName().Bytes()))) {
      work_ = std::move(*kept);
      return TakeWork();
    }
  } else if (left) {
    LeaveToItsLayout(*left);
    // A listing the rule leaves still gets its files' entries.
    if (edits_.any()) TakeEdits();
    return;
  }
  if (listing_->decided_changes) {
    work_.changed_lines = *listing_->decided_changes;
    return;
  }
  // A QuickBBS listing under --keep-layout was read without the limit,
  // and is held to the rule's now.
  if (options_.keep_layout && !options_.max_lines) {
    listing_->max_lines = kDefaultMaxLines;
    if (listing_->count > kDefaultMaxLines) Fail(FailureKind::kSubscriptOutOfRange);
  }
  work_.changed_lines = RewrapListing();
  if (edits_.any()) return TakeEdits();
  if (rule_.lines()) HoldToLineLimit();
}

// --add-files and --drop-missing, before the mode's own work, from the
// layout the listing was read with.
void Run::EditEntriesOfArea() {
  if (!options_.edits_entries()) return;
  const std::optional<std::vector<DirectoryEntry>> files = AreaFiles();
  if (!files) return;
  const Layout layout = ReadLayout(LinesOf(*listing_));
  edits_ = EditEntries(*listing_, layout, *files, host_.files, area_path_,
                       {options_.add_files, options_.drop_missing, options_.row_width()});
  if (change_report_ || options_.quiet) return;
  const std::string name(ListingName().Bytes());
  if (edits_.any()) plan_.Diagnose(name + ": " + EditsWords(edits_, /*to_come=*/false));
  // A listing named again reads what its first naming left: what is said
  // of it again (a name refused, a listing kept apart) was said then.
  const std::string* shared = Namings().SharedName(control_line_);
  if (shared && !edits_said_.insert(*shared).second) return;
  for (const std::string& said : edits_.said) plan_.Diagnose(name + ": " + said);
}

// The listing is stored for its edits: the lines that change are those
// its diff shows, the added ones among them, and the limit counts them.
void Run::TakeEdits() {
  other_layout_.clear();
  KeepWhatEndsTheFile(*listing_);
  work_.changed_lines = CountChangedEntries(listing_->original, listing_->Entries(), listing_->line_ends);
  HoldToLineLimit();
}

// What --check says of the listing's edits: its count, then each line
// said of them.
std::vector<std::string> Run::CheckedEdits() const {
  std::vector<std::string> words;
  if (!edits_.any() && edits_.said.empty()) return words;
  words.push_back(EditsWords(edits_, /*to_come=*/true));
  for (const std::string& said : edits_.said) words.push_back(said);
  return words;
}

// A listing keeps for the run what its first reading made of it: the
// rule's work may read as another layout at a later naming.
std::optional<LeftListing> Run::LeftByRuleAtFirstReading() {
  const std::string* shared = Namings().SharedName(control_line_);
  if (shared) {
    if (const auto first = first_readings_.find(*shared); first != first_readings_.end()) return first->second;
  }
  std::optional<LeftListing> left;
  // A listing decided from its bytes, or whose lines show no other
  // layout, is QuickBBS.
  if (RuleLooksAtLayout() && !listing_->decided_changes && listing_->look.MayBeOther()) {
    left = LeftByRule(ReadForRule(LinesOf(*listing_)), options_);
  }
  if (shared) first_readings_.emplace(*shared, left);
  return left;
}

// Named once however often it is named, where diagnostics go but under
// -q; --check names it in its report instead.
void Run::LeaveToItsLayout(const LeftListing& left) {
  other_layout_ = left.layout;
  if (change_report_ || options_.quiet || !Namings().NoLaterNaming(control_line_)) return;
  plan_.Diagnose(LeftWords(ListingName().Bytes(), left, /*with_hint=*/true));
}

// A form's or --keep-layout's work over the listing: one it leaves is
// named once however often it is named, and the run goes on.
void Run::TakeWork() {
  if (work_.left) {
    listing_kept_ = true;
    if (Namings().NoLaterNaming(control_line_)) {
      for (const std::string& said : work_.said) plan_.Diagnose(said);
    }
    work_.changed_lines = 0;
    return;
  }
  HoldToLineLimit();
}

ListingWork Run::RewriteListing() {
  Listing& listing = *listing_;
  WrittenForm written =
      WriteForm(listing, {options_.form, options_.row_width()}, std::string(ListingName().Bytes()));
  if (written.work.left) return std::move(written.work);
  if (!options_.to.empty()) PairWithTarget(listing, ReadTarget(), written.rows);
  written.work.changed_lines = CountRewritten(listing, written.rows, !options_.to.empty());
  return std::move(written.work);
}

std::string Run::ReadTarget() {
  std::string bytes;
  try {
    TextFileReader target(host_.files.OpenForReading(StoredName()), listing_->line_ends);
    target.KeepRawBytes(&bytes);
    target.ReadRest();
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kFileNotFound) throw;
    bytes.clear();
  }
  return bytes;
}

void Run::HoldToLineLimit() const {
  if (listing_->max_lines != 0 && listing_->StoredLines() > listing_->max_lines) {
    Fail(FailureKind::kSubscriptOutOfRange);
  }
}

int Run::RewrapListing() {
  Listing& listing = *listing_;
  // A joined entry too long for a text fails here, as a result would.
  if (rule_.joined()) JoinContinuationLines(listing, *rule_.joined());
  // --check alone only counts the entries that change, and builds no
  // result where the rule decides without one.
  const bool counts_only = Use() == ListingUse::kCount && rule_.KeepsWithoutResult();
  int changed = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(listing.count); ++k) {
    ListingEntry& entry = listing.entries[k];
    const bool changes = RewrapChanges(entry, counts_only);
    if (changes && rule_.lines()) listing.EndRowsAsLines(k);
    // An entry joined from several lines may be stored as the same lines.
    if (rule_.joined()) {
      entry.exact = listing.StandsAsStored(k);
    } else if (changes) {
      entry.exact = false;
    }
    if (!entry.exact) changed += rule_.joined() ? entry.read_lines : 1;
  }
  return changed;
}

bool Run::RewrapChanges(ListingEntry& entry, bool counts_only) const {
  if (entry.verdict == Verdict::kKeeps) return false;
  if (counts_only) return entry.verdict == Verdict::kChanges || !rule_.Keeps(entry.text.Bytes());
  return rule_.Apply(entry.text);
}

void Run::StoreListing() {
  TextFileWriter listing(host_.files.OpenForStoring(StoredName()), listing_->line_ends);
  for (const ListingEntry& entry : listing_->Entries()) {
    if (entry.omitted) continue;
    if (entry.unended) {
      listing.WriteBytes(entry.text.Bytes());
    } else {
      listing.WriteLine(entry.text);
    }
  }
  listing.Close();
}

int Run::ProblemStatus() const { return options_.stores() ? kExitFailure : kExitTrouble; }

int Run::ReportProblem(FailureKind kind) {
  try {
    // The change report so far comes before the problem report, whatever
    // output they share.
    if (change_report_) change_report_->Flush();
    plan_.LeaveProgress();
    if (problem_report_.Show({run_stage_, area_path_, listing_->max_lines, kind})) {
      ShowUsage(plan_.console());
      Finish();
    }
  } catch (const Failure& failure) {
    problem_report_.FatalNotice(failure);
  } catch (const std::bad_alloc&) {
    problem_report_.FatalNotice(Failure(FailureKind::kOutOfStringSpace, 0));
  }
  return ProblemStatus();
}

// An underline cursor (scan line 7 alone), visible, where the cursor is.
void Run::Finish() {
  if (plan_.LeavesScreenAlone()) return;
  const std::optional<std::int16_t> same_row, same_column, first_scan_line_only;
  const std::int16_t visible = 1, first_scan_line = 7;
  plan_.console().PlaceCursor(same_row, same_column, visible, first_scan_line,
                              first_scan_line_only);
}

}  // namespace corvenda
