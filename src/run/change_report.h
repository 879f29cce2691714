// The report of a run that stores nothing (--check, --diff, --layout): what
// each listing would come to, or its layout, printed as the run goes, with
// the listings that several control lines name held from one naming to the
// next and reported once, at their last.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "files/files.h"
#include "layouts/layout.h"
#include "listing/listing.h"
#include "listing/listing_reader.h"
#include "run/output_plan.h"
#include "run/report_printer.h"
#include "run/shared_listings.h"

namespace corvenda {

class ChangeReport {
 public:
  ChangeReport(OutputPlan& plan, FileSystem& files);

  bool on_screen() const { return printer_.on_screen(); }
  int listings_changed() const { return printer_.listings_changed(); }

  // Learns which control lines name the same listing, from the listings
  // `each_listing` hands over.
  void LearnSharedListings(const SharedListings::EachListing& each_listing);
  // What the listing of control line `line` (from 1) is read for.
  ListingUse UseOf(long long line) const;
  // The listing of control line `line` as the run would have left it at an
  // earlier naming, read as a run that stores reads it again; null when it
  // is read from its file.
  std::unique_ptr<InputFile> HeldInput(long long line);
  // The listing of control line `line`, named `name`, re-wrapped:
  // `changed` of its entries would change. Reported now, or held when
  // another line names it too.
  // `other_layout`: the default rule is not for the listing, of that
  // layout, and leaves it. `unwritable`: a form cannot write it whole.
  // `edits`: what --add-files and --drop-missing would do, the first
  // line before the count, the others on lines of their own.
  void Checked(long long line, const Text& name, int changed, Listing& listing,
               const std::string& other_layout = {}, bool unwritable = false,
               const std::vector<std::string>& edits = {});
  // Which control lines name the same listing, once learned: a listing's
  // layout (--layout) and what a form says of it are reported at its last
  // naming.
  const SharedListings& namings() const { return shared_; }
  void ReportLayout(const Text& name, const Layout& layout);
  void ReportFiles(const Text& name, const FilesFindings& findings) { printer_.Files(name, findings); }
  int listings_unmatched() const { return printer_.listings_unmatched(); }
  // The summary, then what is held back goes out. `board`: the board a
  // form was written for, which the summary names with the listings it
  // cannot write.
  void Finish(std::string_view board = {});
  // The listings held when a problem or a stop ends the run come first, as
  // what the run would have left in them; then what is held back goes out.
  void Flush();

 private:
  void Hold(long long line, const std::string& shared, const Text& name, int changed,
            Listing& listing, const std::string& other_layout, bool unwritable,
            const std::vector<std::string>& edits);
  const std::string* SharedName(long long line) const { return shared_.SharedName(line); }
  void ReportHeld(const HeldListing& held, bool unwritable = false);
  // The listing's line in the report, and its diff when one is wanted:
  // `changed` entries of `entries` differ from `original`.
  void Report(const Text& name, int changed, std::string_view original,
              std::span<const ListingEntry> entries, LineEnds ends, bool unwritable = false,
              const std::vector<std::string>& edits = {});

  FileSystem& files_;
  ReportPrinter printer_;
  SharedListings shared_;
};

}  // namespace corvenda
