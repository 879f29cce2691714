// Listings that several control lines name, for a run that stores nothing.
// A run that stores works on such a listing again from what it stored; one
// that only reports must do the same to report the truth, so it holds each
// listing's result from one naming to the next, and reports the listing
// once, at its last naming, from its bytes on disk to the bytes the run
// would leave there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/text.h"
#include "listing/listing.h"

namespace corvenda {

struct HeldListing {
  // The listing's name as its latest naming wrote it.
  Text name;
  // Its bytes on disk, and where each of its lines ends in them.
  std::string original;
  std::vector<std::uint64_t> ends;
  LineEnds line_ends = LineEnds::kCrLf;
  // What the run would have stored in it so far, each entry paired with
  // the end of a line on disk as ListingDiff takes them.
  std::vector<ListingEntry> entries;
  // What its first naming that changed it said of its entries' edits
  // (--add-files, --drop-missing): the later ones read what that naming
  // left, and find nothing more to edit.
  std::vector<std::string> edits;

  // Takes what the run would store now. A listing whose lines read back as
  // fewer or more entries than it had keeps its own ends as far as they go.
  void Keep(std::span<const ListingEntry> latest);
  // The lines the run would change, as ListingDiff pairs old and new.
  int ChangedLines() const;
  // The bytes of the stored listing: each entry, then its line end.
  std::string StoredBytes() const;
};

class FileSystem;

class SharedListings {
 public:
  // Where a listing name leads on the host, one text for each path, or
  // nothing for a name that leads nowhere.
  using HostNameOf = std::function<std::optional<std::string>(const Text& name)>;
  // Hands each control line that names a listing to `take`, with its
  // number (from 1) and the listing's name; may be asked more than once.
  using Take = std::function<void(long long line, const Text& name)>;
  using EachListing = std::function<void(const Take& take)>;

  // Learns which control lines name the same listing. Only names that may
  // lead to the same file by their words are looked for on the host, and
  // a line is held as a number, not as its name: a board of many areas
  // costs a few bytes an area.
  void Learn(const EachListing& each_listing, const HostNameOf& host_name);

  // The host name of the listing of control line `line` (from 1) when
  // another line names it too, else null.
  const std::string* SharedName(long long line) const;
  bool LastNaming(long long line) const;
  // Whether no later line names the listing of line `line`: its last
  // naming, or its only one.
  bool NoLaterNaming(long long line) const { return !SharedName(line) || LastNaming(line); }

  HeldListing* Held(const std::string& host_name);
  HeldListing& Hold(const std::string& host_name);
  void Release(const std::string& host_name);
  // Where a listing name leads on the host of `files`, as patch(1) opens
  // it; nothing for a name that leads nowhere, which fails at its own turn.
  static HostNameOf HostNamesOf(FileSystem& files);

  // The listings held, in the order they were first held.
  std::span<const std::pair<std::string, HeldListing>> held() const { return held_; }

 private:
  std::unordered_map<long long, std::string> shared_;
  std::unordered_map<std::string, long long> last_naming_;
  std::vector<std::pair<std::string, HeldListing>> held_;
};

}  // namespace corvenda
