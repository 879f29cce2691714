#include "run/change_report.h"

#include <optional>
#include <utility>

#include "base/failure.h"
#include "layouts/layout_words.h"
#include "listing/listing_diff.h"

namespace corvenda {
namespace {

// The bytes a held listing would be stored as, read as its file.
class HeldBytesInput final : public InputFile {
 public:
  explicit HeldBytesInput(std::string bytes) : bytes_(std::move(bytes)), in_(bytes_) {}
  std::size_t Read(char* buffer, std::size_t size) override { return in_.Read(buffer, size); }
  void Rewind() override { in_.Rewind(); }
  std::uint64_t Size() override { return in_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    return in_.ReadAt(offset, buffer, size);
  }

 private:
  std::string bytes_;
  BytesInputFile in_;
};

}  // namespace

ChangeReport::ChangeReport(OutputPlan& plan, FileSystem& files)
    : files_(files),
      printer_(plan.ReportConsole(), plan.report_stream(), plan.ReportOnScreen(),
               plan.ReportLists(), plan.ReportDiffs(), plan.ReportColoured()) {}

void ChangeReport::LearnSharedListings(const SharedListings::EachListing& each_listing) {
  shared_.Learn(each_listing, SharedListings::HostNamesOf(files_));
}

// A listing that another line names too is read whole, to be held.
ListingUse ChangeReport::UseOf(long long line) const {
  if (printer_.wants_diff() || SharedName(line)) return ListingUse::kCompare;
  return ListingUse::kCount;
}

// A listing that an earlier line named is read from what the run would
// have stored in it, as a run that stores reads it.
std::unique_ptr<InputFile> ChangeReport::HeldInput(long long line) {
  const std::string* shared = SharedName(line);
  const HeldListing* held = shared ? shared_.Held(*shared) : nullptr;
  if (!held) return nullptr;
  return std::make_unique<HeldBytesInput>(held->StoredBytes());
}

void ChangeReport::Checked(long long line, const Text& name, int changed, Listing& listing,
                           const std::string& other_layout, bool unwritable,
                           const std::vector<std::string>& edits) {
  if (const std::string* shared = SharedName(line)) {
    return Hold(line, *shared, name, changed, listing, other_layout, unwritable, edits);
  }
  if (!other_layout.empty() && changed == 0) return printer_.Left(name, other_layout);
  // A listing decided from its bytes holds no entries, and needs none.
  const std::span<const ListingEntry> entries =
      changed > 0 && printer_.wants_diff() ? listing.Entries() : std::span<const ListingEntry>();
  Report(name, changed, listing.original, entries, listing.line_ends, unwritable, edits);
}

// What this naming leaves is what the next one reads; the last reports.
void ChangeReport::Hold(long long line, const std::string& shared, const Text& name, int changed,
                        Listing& listing, const std::string& other_layout, bool unwritable,
                        const std::vector<std::string>& edits) {
  HeldListing* held = shared_.Held(shared);
  if (changed > 0) {
    const std::span<const ListingEntry> entries = listing.Entries();
    if (!held) {
      held = &shared_.Hold(shared);
      held->original = std::move(listing.original);
      held->line_ends = listing.line_ends;
      held->ends.clear();
      for (const ListingEntry& entry : entries) held->ends.push_back(entry.end);
    }
    held->Keep(entries);
    if (held->edits.empty()) held->edits = edits;
  }
  if (held) held->name = name;
  if (!shared_.LastNaming(line)) return;
  // A listing the rule leaves at its first naming is left at every one.
  if (!held && !other_layout.empty()) return printer_.Left(name, other_layout);
  if (!held) return Report(name, 0, {}, {}, LineEnds::kCrLf, unwritable, edits);
  ReportHeld(*held, unwritable);
  shared_.Release(shared);
}

void ChangeReport::ReportHeld(const HeldListing& held, bool unwritable) {
  Report(held.name, held.ChangedLines(), held.original, held.entries, held.line_ends, unwritable, held.edits);
}

void ChangeReport::ReportLayout(const Text& name, const Layout& layout) {
  printer_.Layout(name, LayoutWords(layout), layout.quickbbs());
}

void ChangeReport::Finish(std::string_view board) {
  printer_.Summary(board);
  printer_.Flush();
}

void ChangeReport::Flush() {
  for (const auto& [shared, held] : shared_.held()) ReportHeld(held);
  printer_.Flush();
}

void ChangeReport::Report(const Text& name, int changed, std::string_view original,
                          std::span<const ListingEntry> entries, LineEnds ends, bool unwritable,
                          const std::vector<std::string>& edits) {
  printer_.Checked(name, changed, unwritable, edits);
  if (changed == 0 || !printer_.wants_diff()) return;
  // A person reads the DOS name on the screen; patch(1) opens the host's.
  const std::string diff_name =
      printer_.on_screen() ? std::string(name.Bytes()) : files_.PatchName(name);
  ListingDiff(diff_name, original, entries, ends,
              [this](std::string_view diff_line) { printer_.DiffLine(diff_line); });
}

}  // namespace corvenda
