// How a run reads a listing: whole or in blocks, decided in place from its
// bytes where the run needs no more of it, or line by line into entries.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "base/byte_scan.h"
#include "files/files.h"
#include "listing/listing.h"
#include "listing/listing_limits.h"
#include "listing/text_file.h"
#include "rewrap/rewrap_rule.h"

namespace corvenda {

// What a run reads a listing for: to store it; to count the entries that
// would change (--check); or to compare its entries with the bytes they
// were read from, which a listing needs for its diff (--diff) and for
// being held from one naming to the next (a listing that several control
// lines name, under --check as under --diff).
// A listing read for its layout is read line by line, every line an
// entry, with its original bytes: to be re-flowed in its layout
// (--keep-layout, kReflow), written anew in a board's form or unwrapped
// (kRewrite), or to have its layout reported (--layout, kLayout); the last
// two need no verdict of the rule.
enum class ListingUse { kStore, kCount, kCompare, kReflow, kRewrite, kLayout };

// The most entries that may change in a listing read for `use` that is
// still decided from its bytes, without reading its lines: counting needs
// no more than the count, the others need the lines of a listing that
// changes. A rule that joins lines needs them all.
int MostChangesDecided(ListingUse use);

// Where listings are read, kept from listing to listing. It is never filled
// before a read: only the pages that reads reach are taken, so a run over
// small listings holds little more than the largest of them.
class ListingBuffer {
 public:
  char* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }
  // Makes it `size` bytes, the first `kept` of them as they were.
  void Resize(std::size_t size, std::size_t kept = 0);
  // The bytes of the listing read last, when it was read whole into the
  // buffer; empty otherwise.
  std::string_view whole() const { return whole_; }
  void set_whole(std::string_view whole) { whole_ = whole; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::string_view whole_;
};

// A listing up to this size is read whole before its lines are taken, and
// a larger one is read in blocks of this size.
inline constexpr std::size_t kWholeListingBytes = 1 << 20;

// Reads the listing from its file. One of at most kWholeListingBytes is
// read whole first and taken as ReadWholeListing takes it. A larger one is
// decided in place block by block as ScanPlainListing decides it, when it
// is written plainly and the run needs no more of it; otherwise it is read
// again from its start, line by line. Either way it comes to what
// ReadListing gives, failures of the file included, which the lines before
// them meet first. `whole_bytes` is for tests, which make a listing large
// with fewer bytes.
bool ReadListingFrom(std::unique_ptr<InputFile> file, const RewrapRule& rule, ListingUse use,
                     ListingBuffer& buffer, Listing& listing,
                     std::size_t whole_bytes = kWholeListingBytes);

// A listing whose bytes are all in `whole`: decided from them in place
// (ScanPlainListing) when it is written plainly and the run needs no more
// of it than that (none of its entries changes, or the run only counts
// them); otherwise read line by line by ReadListing.
bool ReadWholeListing(std::string_view whole, const RewrapRule& rule, ListingUse use,
                      Listing& listing);

// Reads every line of the listing into `listing`, and with `keep_original`
// the file's bytes as well. Gives false, with the lines that fit read, when
// the file holds more lines than a listing has entries. Fails where the
// reader fails.
bool ReadListing(TextFileReader& reader, const RewrapRule& rule, bool keep_original,
                 Listing& listing, bool decide_verdicts = true);

// What a listing written plainly comes to: its entries, and those that the
// re-wrap changes.
struct PlainListing {
  int count = 0;
  int changes = 0;
  LayoutLook look;
};

// Decides a listing from its bytes in place, without holding its lines, as
// long as it is written as a writer writes it back: every line ended by
// CR LF as PlainLineEnd finds it, no more lines than a listing has entries
// and none longer than a text. It gives up on any other listing, on one
// whose re-wrap fails, and on one in which more than `most_changes` entries
// change (as soon as one more does).
class PlainListingScan {
 public:
  // `look`: each line is looked at for its layout too.
  PlainListingScan(const RewrapRule& rule, int most_changes, int max_lines = kDefaultMaxLines,
                   bool look = false);
  // Decides the whole lines at the start of `bytes`, which go on from where
  // the bytes given before were taken up to. Gives how many bytes those
  // lines take (the rest is a line that the bytes after them end), or
  // nothing when it gives up.
  std::optional<std::size_t> Take(std::string_view bytes);
  const PlainListing& listing() const { return plain_; }

 private:
  // The bytes marked and decided at a time.
  static constexpr std::size_t kWindowBytes = 16 * 1024;
  std::optional<std::size_t> TakeWindow(std::string_view bytes);

  RewrapRule rule_;
  int most_changes_;
  int max_lines_;
  bool look_;
  PlainListing plain_;
};

// A listing's bytes decided whole by a PlainListingScan; nothing when it
// gives up or the bytes end inside a line, and for no bytes at all.
std::optional<PlainListing> ScanPlainListing(std::string_view bytes, const RewrapRule& rule,
                                             int most_changes = kDefaultMaxLines,
                                             int max_lines = kDefaultMaxLines, bool look = false);

// The rule's verdict on an entry where it costs no result, or kUndecided
// for any other and for one whose test fails.
Verdict DecideVerdict(const Text& entry, const RewrapRule& rule);

}  // namespace corvenda
