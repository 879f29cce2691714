#include "run/run.h"

#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/files.h"
#include "host/stop_request.h"
#include "rewrap/rewrap.h"
#include "run/command_tail.h"
#include "run/listing_diff.h"

namespace corvenda {
namespace {

const Text kControlFileName("FLSEARCH.CTL");
const Text kListingFileName("\\FILES.BBS");

Text Banner() {
  return texts::kEsc + Text("[32mCorVenda v1.00\xE1 by the CorVenda developers") + texts::kCrLf;
}
Text Heading() { return texts::kEsc + Text("Trimming files listings "); }
Text CheckingHeading() { return Text("Checking files listings") + texts::kCrLf; }
Text CursorBackOverDots(long long count) {
  std::string sequence = "[";
  sequence += std::to_string(count);
  sequence += 'D';
  return texts::kEsc + Text(sequence);
}
Text AreaMarker() { return texts::kEsc + Text("[34mo"); }
Text Done() { return texts::kEsc + Text("[31m Done") + texts::kEsc + Text("[0m") + texts::kCrLf; }
Text StopLine() { return texts::kEsc + Text("[0m") + texts::kCrLf; }

// The area's directory is everything before the first space; a line without
// a space is a directory alone. A line that begins with a space names the
// root directory; an empty line names nothing and is passed over.
std::optional<Text> AreaPathOf(const Text& control_line) {
  if (control_line.Empty()) return std::nullopt;
  std::string_view bytes = control_line.Bytes();
  return Text(bytes.substr(0, bytes.find(' ')));
}

// The lines a listing is stored as: an entry cut into lines holds CR LF
// between them.
long long StoredLines(const Listing& listing) {
  long long lines = 0;
  for (const Text& entry : listing.Entries()) {
    const std::string_view bytes = entry.Bytes();
    lines += 1;
    for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos;
         at = bytes.find("\r\n", at + 2)) {
      ++lines;
    }
  }
  return lines;
}

bool AsksForUsage(const Text& tail) { return tail.StripLeading().StripTrailing() == Text("?"); }

}  // namespace

int RunProgram(std::string_view command_tail, Host& host) {
  Run run(host);
  return run.Main(command_tail);
}

// Made when the run first shows something: a quiet run that goes well
// never looks at the screen.
Console& Run::console() {
  if (!console_) console_.emplace(on_error_screen_ ? host_.error_screen : host_.pc);
  return *console_;
}

// Nothing was drawn on standard output's screen before: what standard
// output does not take is all the run shows.
void Run::DrawOnStandardError() {
  on_error_screen_ = true;
  PrepareScreen();
}

// A run's listings are its work: a screen that could not be written does
// not undo them, but the run says so and ends with status 1.
int Run::Main(std::string_view command_tail) {
  const int status = Steps(command_tail);
  if (!options_.stores() || status >= kExitStoppedBase) return status;
  const std::optional<FailureKind> failure = host_.pc.FinishConsoleOutput();
  if (!failure) return status;
  Diagnose("standard output: " + std::string(FailureText(*failure)));
  return kExitFailure;
}

int Run::Steps(std::string_view command_tail) {
  try {
    switch (StartUp(command_tail)) {
      case Request::kUsage:
        PrepareScreen();
        ShowUsage();
        break;
      case Request::kHelp:
        PrepareScreen();
        ShowUsage();
        ShowOptions();
        break;
      case Request::kVersion:
        PrepareScreen();
        ShowVersion();
        break;
      case Request::kUnknownOption:
        if (host_.errors.ShowsScreen()) {
          DrawOnStandardError();
          RefuseOption();
          ShowUsage();
          Finish();
        } else {
          Diagnose("Unknown option: " + options_.unknown);
        }
        return kExitTrouble;
      case Request::kTrimmingRun:
        if (!TrimmingRun()) return Stopped();
        if (ReportWriteFailed()) return ReportWriteFailure();
        break;
    }
    Finish();
    if (change_report_ && change_report_->listings_changed() > 0) return kExitWouldChange;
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
  // An option the program does not know is refused before the number is
  // read and before any file is opened.
  std::optional<Text> tail;
  if (options_.unknown.empty()) {
    tail = NormalizeCommandTail(options_.rest);
    rule_ = RewrapRule(ReadSecondLineIndent(*tail), options_.all_rows, options_.joined(),
                       options_.lines);
    listing_->max_lines = options_.max_lines;
  }
  if (!tail) return Request::kUnknownOption;
  // A report on a file or a pipe takes nothing else: a problem is drawn on
  // standard error, if anywhere.
  if (!options_.quiet && !DiagnosticsToStandardError()) PrepareScreen();
  if (options_.help) return Request::kHelp;
  if (AsksForUsage(*tail)) return Request::kUsage;
  if (options_.version) return Request::kVersion;
  return Request::kTrimmingRun;
}

// NO_COLOR, set and not empty, means never, unless --color says otherwise.
ColourChoice Run::ColourChoiceOfRun() const {
  if (options_.colour) return *options_.colour;
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0' ? ColourChoice::kNever : ColourChoice::kAuto;
}

bool Run::TrimmingRun() {
  if (!options_.stores()) {
    // --quiet: the status alone tells.
    const bool list = options_.check && !options_.quiet, diff = options_.diff && !options_.quiet;
    Console* screen = (list || diff) && host_.report.ShowsScreen() ? &console() : nullptr;
    change_report_.emplace(screen, host_.report, list, diff, ColourChoiceOfRun());
  }
  // A report on a file or a pipe is all that goes there.
  if (ShowsProgress()) {
    console().ShowText(texts::kCrLf);
    console().ShowText(Banner());
    console().ShowText(change_report_ ? CheckingHeading() : Heading());
  }
  run_stage_ = RunStage::kControlFile;
  CountControlLines();
  if (!change_report_ && ShowsProgress()) ShowProgressDots();
  TextFileReader control_file(host_.files.OpenForReading(kControlFileName));
  control_line_ = 0;
  do {
    if (host_.stop.Signal() != 0) return false;
    ProcessArea(control_file);
    // A report that can no longer be written ends the run: its findings
    // would be a truncated answer.
    if (ReportWriteFailed()) return true;
  } while (!control_file.AtEnd());
  if (change_report_) {
    change_report_->Summary();
    change_report_->Flush();
  } else if (ShowsProgress()) {
    console().ShowText(Done());
  }
  return true;
}

bool Run::ReportWriteFailed() {
  return DiagnosticsToStandardError() && host_.report.WriteFailure();
}

int Run::ReportWriteFailure() {
  Diagnose("standard output: " + std::string(FailureText(*host_.report.WriteFailure())));
  return kExitTrouble;
}

// The areas done so far stay done, the rest are not begun; the colours go
// back to normal on a line of their own.
int Run::Stopped() {
  FlushChangeReport();
  // Where no progress was shown, there is nothing to end.
  if (!ShowsProgress()) return kExitStoppedBase + host_.stop.Signal();
  console().ShowText(StopLine());
  Finish();
  return kExitStoppedBase + host_.stop.Signal();
}

// A run that stores nothing learns here which lines name the same listing,
// and counts the lines on its first pass over them.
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
  if (!change_report_) return each_listing([](long long, const Text&) {});
  shared_.Learn(each_listing, [this](const Text& name) -> std::optional<std::string> {
    // A name that leads nowhere fails at its own turn.
    try {
      return host_.files.PatchName(name);
    } catch (const Failure&) {
      return std::nullopt;
    }
  });
}

void Run::ShowProgressDots() {
  const Text dot(".");
  for (long long i = 0; i < control_line_count_; ++i) console().ShowText(dot);
  console().ShowText(CursorBackOverDots(control_line_count_));
}

void Run::ProcessArea(TextFileReader& control_file) {
  run_stage_ = RunStage::kControlFile;
  Text control_line = control_file.ReadLine();
  ++control_line_;
  if (TakeAreaPath(control_line)) {
    run_stage_ = RunStage::kListing;
    LoadListing();
    run_stage_ = RunStage::kLines;
    RewrapListing();
    run_stage_ = RunStage::kStoring;
    if (change_report_) {
      CheckListing();
    } else if (changed_entries_ == 0) {
      // Nothing to write, but a listing that could not be stored is still
      // reported as one.
      host_.files.CheckStorable(ListingName());
    } else {
      StoreListing();
    }
  }
  if (!change_report_ && ShowsProgress()) console().ShowText(AreaMarker());
}

bool Run::TakeAreaPath(const Text& control_line) {
  std::optional<Text> area = AreaPathOf(control_line);
  if (!area) return false;
  area_path_ = std::move(*area);
  return true;
}

Text Run::ListingName() const { return area_path_ + kListingFileName; }

// A listing that another line names too is read whole, to be held.
ListingUse Run::Use() const {
  if (!change_report_) return ListingUse::kStore;
  if (change_report_->wants_diff() || SharedName()) return ListingUse::kDiff;
  return ListingUse::kCheck;
}

const std::string* Run::SharedName() const {
  return change_report_ ? shared_.SharedName(control_line_) : nullptr;
}

// A listing that an earlier line named is read from what the run would
// have stored in it, as a run that stores reads it.
void Run::LoadListing() {
  const std::string* shared = SharedName();
  const HeldListing* held = shared ? shared_.Held(*shared) : nullptr;
  std::string stored;
  std::unique_ptr<InputFile> file;
  if (held) {
    stored = held->StoredBytes();
    file = std::make_unique<BytesInputFile>(stored);
  } else {
    file = host_.files.OpenForReading(ListingName());
  }
  if (!ReadListingFrom(std::move(file), rule_, Use(), listing_buffer_, *listing_)) {
    run_stage_ = RunStage::kLines;
    Fail(FailureKind::kSubscriptOutOfRange);
  }
}

void Run::RewrapListing() {
  changed_entries_ = 0;
  Listing& listing = *listing_;
  if (listing.told_changes) {
    changed_entries_ = *listing.told_changes;
    return;
  }
  // A joined entry too long for a text fails here, as a result would.
  if (rule_.joined()) JoinContinuationLines(listing, *rule_.joined());
  // --check alone only counts the entries that change, and builds no
  // result where the rule tells without one.
  const bool counts_only = Use() == ListingUse::kCheck && rule_.KeepsWithoutResult();
  for (std::size_t k = 0; k < static_cast<std::size_t>(listing.count); ++k) {
    const bool changes = RewrapChanges(listing.entries[k], listing.verdict[k], counts_only);
    // An entry joined from several lines may be stored as the same lines.
    if (rule_.joined()) {
      listing.exact[k] = listing.StandsAsStored(k);
    } else if (changes) {
      listing.exact[k] = false;
    }
    if (!listing.exact[k]) changed_entries_ += rule_.joined() ? listing.read_lines[k] : 1;
  }
  if (rule_.lines() && listing.max_lines != 0 && StoredLines(listing) > listing.max_lines) {
    Fail(FailureKind::kSubscriptOutOfRange);
  }
}

bool Run::RewrapChanges(Text& entry, Verdict verdict, bool counts_only) const {
  if (verdict == Verdict::kKeeps) return false;
  if (counts_only) return verdict == Verdict::kChanges || !rule_.Keeps(entry.Bytes());
  return rule_.Apply(entry);
}

void Run::StoreListing() {
  TextFileWriter listing(host_.files.OpenForStoring(ListingName()));
  for (const Text& entry : listing_->Entries()) listing.WriteLine(entry);
  listing.Close();
}

void Run::CheckListing() {
  host_.files.CheckStorable(ListingName());
  if (const std::string* shared = SharedName()) return HoldListing(*shared);
  const std::span<const Text> entries = changed_entries_ > 0 && change_report_->wants_diff()
                                            ? listing_->Entries()
                                            : std::span<const Text>();
  ReportListing(ListingName(), changed_entries_, listing_->bytes,
                std::span<const std::uint64_t>(listing_->end.data(), entries.size()), entries);
}

// What this naming leaves is what the next one reads; the last reports.
void Run::HoldListing(const std::string& shared) {
  HeldListing* held = shared_.Held(shared);
  if (changed_entries_ > 0) {
    const std::span<const Text> entries = listing_->Entries();
    if (!held) {
      held = &shared_.Hold(shared);
      held->original = std::move(listing_->bytes);
      held->ends.assign(listing_->end.begin(), listing_->end.begin() + listing_->count);
    }
    held->entries.assign(entries.begin(), entries.end());
  }
  if (held) held->name = ListingName();
  if (!shared_.LastNaming(control_line_)) return;
  if (!held) return ReportListing(ListingName(), 0, {}, {}, {});
  ReportHeld(*held);
  shared_.Release(shared);
}

void Run::ReportHeld(const HeldListing& held) {
  const int changed = held.ChangedLines();
  const std::vector<std::uint64_t> ends = held.PairedEnds();
  ReportListing(held.name, changed, held.original, ends, held.entries);
}

// The listings held when a problem or a stop ends the run come first, as
// what the run would have left in them; then what is held back goes out.
void Run::FlushChangeReport() {
  if (!change_report_) return;
  for (const auto& [shared, held] : shared_.held()) ReportHeld(held);
  change_report_->Flush();
}

void Run::ReportListing(const Text& name, int changed, std::string_view original,
                        std::span<const std::uint64_t> ends, std::span<const Text> entries) {
  change_report_->Checked(name, changed);
  if (changed == 0 || !change_report_->wants_diff()) return;
  // A person reads the DOS name on the screen; patch(1) opens the host's.
  const std::string diff_name =
      change_report_->on_screen() ? std::string(name.Bytes()) : host_.files.PatchName(name);
  ListingDiff(diff_name, original, ends, entries,
              [this](std::string_view line) { change_report_->DiffLine(line); });
}

// A quiet run leaves the screen alone until it must show something; the
// others set it up as they start.
void Run::PrepareScreen() {
  if (screen_prepared_) return;
  screen_prepared_ = true;
  const std::int16_t left = 1, top = 1, right = 80, bottom = 25;
  console().SetWindow(left, top, right, bottom);
  console().PlaceCursor(std::nullopt, std::nullopt, 1, 0, 7);
}

void Run::Finish() {
  if (options_.quiet && !screen_prepared_) return;
  console().PlaceCursor(std::nullopt, std::nullopt, 1, 7, std::nullopt);
}

}  // namespace corvenda
