// A listing as a run holds it: its entries, and what is known of each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/numeric.h"
#include "base/text.h"
#include "files/files.h"
#include "rewrap/continuation.h"
#include "rewrap/rewrap_rule.h"
#include "run/text_file.h"

namespace corvenda {

// The most lines a listing may hold unless the run says otherwise
// (--max-lines); 0 there is no limit.
inline constexpr int kDefaultMaxLines = 1000;

// Whether the re-wrap keeps an entry, when that was told as it was read.
enum class Verdict : unsigned char { kUntold, kKeeps, kChanges };

struct Listing {
  int count = 0;
  // The most lines it may hold as read, and as stored; 0 for no limit.
  int max_lines = kDefaultMaxLines;
  // When set, the entries are not held: the listing was told from its
  // bytes, and the re-wrap, or writing it back, changes this many of them.
  std::optional<int> told_changes;
  // Grown as lines come and never shrunk: the texts are used again, area
  // after area.
  std::vector<Text> entries;
  // Whether entry k stands in the file exactly as it would be written back,
  // and where in the file its line ends (the last of its lines, for one
  // joined from several).
  std::vector<bool> exact;
  std::vector<std::uint64_t> end;
  std::vector<Verdict> verdict;
  // For a listing whose continuation lines were joined: how many lines
  // each entry was read from.
  std::vector<int> read_lines;
  // The file's bytes as they are, kept for --diff only.
  std::string bytes;

  // The entries read, for what is made of them (the stored listing, the
  // diff); fails for a listing that was only told, which holds none.
  std::span<const Text> Entries() const;
  // Whether one more line would be more than it may hold.
  bool Full() const { return max_lines != 0 && count >= max_lines; }
  // Whether entry k, stored, gives back the bytes it was read from; for a
  // listing read with its bytes.
  bool StandsAsStored(std::size_t k) const;
};

// What a run reads a listing for: to store it, to tell whether it would
// change (--check), or how (--diff).
enum class ListingUse { kStore, kCheck, kDiff };

// The most entries that may change in a listing read for `use` that is
// still told from its bytes, without reading its lines: --check needs no
// more than the count, the others need the lines of a listing that changes.
// A rule that joins lines needs them all.
int MostChangesTold(ListingUse use);

// Joins each continuation line of `form` to the entry above it, as
// JoinContinuation does: not the first line, nor one under an empty line.
// Fails with kStringTooLong for a joined entry too long for a text.
void JoinContinuationLines(Listing& listing, ContinuationForm form);

// Where listings are read, kept from listing to listing. It is never filled
// before a read: only the pages that reads reach are taken, so a run over
// small listings holds little more than the largest of them.
class ListingBuffer {
 public:
  char* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }
  // Makes it `size` bytes, the first `kept` of them as they were.
  void Resize(std::size_t size, std::size_t kept = 0);

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// A listing up to this size is read whole before its lines are taken, and
// a larger one is read in blocks of this size.
inline constexpr std::size_t kWholeListingBytes = 1 << 20;

// Reads the listing from its file. One of at most kWholeListingBytes is
// read whole first and taken as ReadWholeListing takes it. A larger one is
// told in place block by block as ScanPlainListing tells it, when it is
// written plainly and the run needs no more of it; otherwise it is read
// again from its start, line by line. Either way it comes to what
// ReadListing gives, failures of the file included, which the lines before
// them meet first. `whole_bytes` is for tests, which make a listing large
// with fewer bytes.
bool ReadListingFrom(std::unique_ptr<InputFile> file, const RewrapRule& rule, ListingUse use,
                     ListingBuffer& buffer, Listing& listing,
                     std::size_t whole_bytes = kWholeListingBytes);

// A listing whose bytes are all in `whole`: told from them in place
// (ScanPlainListing) when it is written plainly and the run needs no more
// of it than that (none of its entries changes, or the run only counts
// them); otherwise read line by line by ReadListing.
bool ReadWholeListing(std::string_view whole, const RewrapRule& rule, ListingUse use,
                      Listing& listing);

// Reads every line of the listing into `listing`, and with `keep_bytes` the
// file's bytes as well. Gives false, with the lines that fit read, when the
// file holds more lines than a listing has entries. Fails where the reader
// fails.
bool ReadListing(TextFileReader& reader, const RewrapRule& rule, bool keep_bytes, Listing& listing);

// What a listing written plainly comes to: its entries, and those that the
// re-wrap changes.
struct PlainListing {
  int count = 0;
  int changes = 0;
};

// Tells a listing from its bytes in place, without holding its lines, as
// long as it is written as a writer writes it back: every line ended by
// CR LF as PlainLineEnd tells it, no more lines than a listing has entries
// and none longer than a text. It gives up on any other listing, on one
// whose re-wrap fails, and on one in which more than `most_changes` entries
// change (told as soon as one more does).
class PlainListingScan {
 public:
  PlainListingScan(const RewrapRule& rule, int most_changes, int max_lines = kDefaultMaxLines);
  // Tells the whole lines at the start of `bytes`, which go on from where
  // the bytes given before were taken up to. Gives how many bytes those
  // lines take (the rest is a line that the bytes after them end), or
  // nothing when it gives up.
  std::optional<std::size_t> Take(std::string_view bytes);
  const PlainListing& listing() const { return plain_; }

 private:
  // The bytes marked and told at a time.
  static constexpr std::size_t kWindowBytes = 16 * 1024;
  std::optional<std::size_t> TakeWindow(std::string_view bytes);

  RewrapRule rule_;
  int most_changes_;
  int max_lines_;
  PlainListing plain_;
};

// A listing's bytes told whole by a PlainListingScan; nothing when it gives
// up or the bytes end inside a line, and for no bytes at all.
std::optional<PlainListing> ScanPlainListing(std::string_view bytes, const RewrapRule& rule,
                                             int most_changes = kDefaultMaxLines,
                                             int max_lines = kDefaultMaxLines);

// The rule's verdict on an entry where it costs no result, or kUntold for
// any other and for one whose test fails.
Verdict Foresee(const Text& entry, const RewrapRule& rule);

}  // namespace corvenda
