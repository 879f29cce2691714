#include "listing/listing_reader.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <utility>

#include "base/failure.h"
#include "rewrap/rewrap.h"

namespace corvenda {

namespace {

// The first bytes of a file, read already, then the rest of it; a failure
// met while the first bytes were read comes where it came, after them.
class PrefixedInput final : public InputFile {
 public:
  PrefixedInput(std::string_view prefix, std::unique_ptr<InputFile> rest, std::exception_ptr failure)
      : prefix_(prefix), rest_(std::move(rest)), failure_(std::move(failure)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (!prefix_.empty()) {
      const std::size_t count = prefix_.copy(buffer, size);
      prefix_.remove_prefix(count);
      return count;
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return rest_->Read(buffer, size);
  }
  // Such a file is read once: its failure ends the reading.
  void Rewind() override { Fail(FailureKind::kIllegalFunctionCall); }
  // The first bytes are the file's own: its size and its bytes at an
  // offset are the file's.
  std::uint64_t Size() override { return rest_->Size(); }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    return rest_->ReadAt(offset, buffer, size);
  }

 private:
  std::string_view prefix_;
  std::unique_ptr<InputFile> rest_;
  std::exception_ptr failure_;
};

// Reads `file` in blocks of `buffer`'s size into it, after the `filled`
// bytes that are in it already, and decides each block as a
// PlainListingScan does: a line that a block does not end goes to the front
// of the buffer, for the next block to end. True when the whole listing was
// decided.
bool ScanListingBlocks(InputFile& file, const RewrapRule& rule, ListingUse use,
                       ListingBuffer& buffer, std::size_t filled, Listing& listing) {
  PlainListingScan scan(rule, MostChangesDecided(use), listing.max_lines, listing.looks_at_layout);
  for (;;) {
    const std::optional<std::size_t> taken = scan.Take(std::string_view(buffer.data(), filled));
    if (!taken) return false;
    const std::size_t open = filled - *taken;
    std::memmove(buffer.data(), buffer.data() + *taken, open);
    // Never for blocks larger than a text: the open line is shorter.
    if (open == buffer.size()) buffer.Resize(2 * buffer.size(), open);
    const std::size_t count = file.Read(buffer.data() + open, buffer.size() - open);
    // A last line without its CR LF is not written plainly.
    if (count == 0 && open != 0) return false;
    if (count == 0) break;
    filled = open + count;
  }
  // A listing that may be of another layout is read into entries.
  if (scan.listing().look.MayBeOther()) return false;
  listing.count = scan.listing().count;
  listing.decided_changes = scan.listing().changes;
  listing.line_ends = LineEnds::kCrLf;
  return true;
}

// Whether the listing is read for its layout, every line an entry.
bool ReadsLayout(ListingUse use) {
  switch (use) {
    case ListingUse::kStore:
    case ListingUse::kCount:
    case ListingUse::kCompare: return false;
    case ListingUse::kReflow:
    case ListingUse::kRewrite:
    case ListingUse::kLayout: return true;
  }
  return false;
}

// Whether its entries want the rule's verdict, decided as they are read.
bool DecidesVerdicts(ListingUse use) {
  return use != ListingUse::kRewrite && use != ListingUse::kLayout;
}

// Entries that may be stored as the lines they were read from are
// compared with those lines; a listing read for its layout alone is never
// stored.
bool KeepsOriginal(ListingUse use, const RewrapRule& rule) {
  return (use == ListingUse::kCompare || ReadsLayout(use) || rule.joined()) && use != ListingUse::kLayout;
}

}  // namespace

namespace {

// A listing written as a writer writes it (every line ended by CR LF as
// PlainLineEnd finds it), read into its entries straight from its bytes:
// what ReadListing gives, with the original bytes, without a reader
// copying them block by block and line by line. False, with nothing to be
// kept of what it read, for any other listing, or one with more lines than
// the listing may hold or a line too long for a text: ReadListing reads
// that one.
bool ReadPlainLines(std::string_view whole, const RewrapRule& rule, Listing& listing,
                    bool decide_verdicts, bool keep_original) {
  if (whole.empty()) return false;
  // Marked a window at a time, as PlainListingScan marks it, so that the
  // bytes and their marks are in the nearest cache when the lines are
  // taken; a window without a whole line grows until one fits.
  constexpr std::size_t kWindowBytes = 16 * 1024;
  thread_local ByteMask stops, spaces;
  listing.count = 0;
  listing.look = LayoutLook();
  std::size_t window = kWindowBytes;
  for (std::size_t base = 0; base < whole.size();) {
    const std::string_view bytes = whole.substr(base, window);
    MarkBytes(bytes.data(), bytes.size(), stops, spaces);
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = PlainLineEnd(bytes, stops, start);
      if (end == kNotPlain) return false;
      // A line that the window does not end, or the last without its CR LF.
      if (end == bytes.size()) break;
      const std::size_t size = end - start;
      if (size > static_cast<std::size_t>(Text::kMaxLength) || listing.Full()) return false;
      ListingEntry& entry = listing.EntryToRead();
      // Its text keeps its buffer, as the reader keeps it.
      entry.text.Assign(bytes.substr(start, size), kMostSpareLineBytes);
      if (listing.looks_at_layout) listing.look.Take(entry.text.Bytes(), spaces.Bits(start));
      if (decide_verdicts) entry.verdict = DecideVerdict(entry.text, rule);
      entry.exact = true;
      start = end + 2;
      entry.end = static_cast<std::uint64_t>(base + start);
      ++listing.count;
    }
    if (base + bytes.size() == whole.size() && start < bytes.size()) return false;
    window = start == 0 ? 2 * window : kWindowBytes;
    base += start;
  }
  listing.decided_changes.reset();
  listing.line_ends = LineEnds::kCrLf;
  listing.original.clear();
  if (!keep_original) return true;
  try {
    listing.original.assign(whole);
  } catch (const std::bad_alloc&) {
    Fail(FailureKind::kOutOfStringSpace);
  }
  return true;
}

}  // namespace

int MostChangesDecided(ListingUse use) {
  return use == ListingUse::kCount ? std::numeric_limits<int>::max() : 0;
}

void ListingBuffer::Resize(std::size_t size, std::size_t kept) {
  if (size > capacity_) {
    std::unique_ptr<char[]> grown(new char[size]);
    if (kept != 0) std::memcpy(grown.get(), bytes_.get(), kept);
    bytes_ = std::move(grown);
    capacity_ = size;
  }
  size_ = size;
}

bool ReadListingFrom(std::unique_ptr<InputFile> file, const RewrapRule& rule, ListingUse use,
                     ListingBuffer& buffer, Listing& listing, std::size_t whole_bytes) {
  // One byte more than a whole listing, to see whether it is larger.
  buffer.Resize(whole_bytes + 1);
  std::size_t got = 0;
  bool whole = false;
  std::exception_ptr failure;
  try {
    while (got < buffer.size()) {
      const std::size_t count = file->Read(buffer.data() + got, buffer.size() - got);
      if (count == 0) {
        whole = true;
        break;
      }
      got += count;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  buffer.set_whole(whole ? std::string_view(buffer.data(), got) : std::string_view());
  if (whole) return ReadWholeListing(buffer.whole(), rule, use, listing);
  const bool keep_original = KeepsOriginal(use, rule);
  const std::string_view first(buffer.data(), got);
  LineEndsLook look(static_cast<std::size_t>(Text::kMaxLength));
  look.Take(first);
  if (failure) {
    // What follows the failure cannot be read, nor hold a CR.
    TextFileReader reader(std::make_unique<PrefixedInput>(first, std::move(file), failure),
                          look.Final());
    return ReadListing(reader, rule, keep_original, listing, DecidesVerdicts(use));
  }
  // A failure met in a later block comes after lines that were all decided
  // plainly, and reading them line by line would meet it there as well.
  if (!rule.joined() && !ReadsLayout(use)) {
    if (ScanListingBlocks(*file, rule, use, buffer, got, listing)) return true;
  } else if (look.decided()) {
    TextFileReader reader(std::make_unique<PrefixedInput>(first, std::move(file), nullptr),
                          *look.decided());
    return ReadListing(reader, rule, keep_original, listing, DecidesVerdicts(use));
  }
  // The reader looks on for the line ends where the first bytes do not
  // decide them.
  file->Rewind();
  TextFileReader reader(std::move(file));
  return ReadListing(reader, rule, keep_original, listing, DecidesVerdicts(use));
}

bool ReadWholeListing(std::string_view whole, const RewrapRule& rule, ListingUse use,
                      Listing& listing) {
  // Most listings are written plainly, and most that a run has been over
  // stay: those are decided without a text per line. Lines to be joined are
  // entries only once they are.
  const std::optional<PlainListing> plain =
      rule.joined() || ReadsLayout(use)
          ? std::nullopt
          : ScanPlainListing(whole, rule, MostChangesDecided(use), listing.max_lines,
                             listing.looks_at_layout);
  if (plain && !plain->look.MayBeOther()) {
    listing.count = plain->count;
    listing.decided_changes = plain->changes;
    listing.line_ends = LineEnds::kCrLf;
    return true;
  }
  // A listing read for its layout is read into entries whole, every line
  // one, and most are written plainly.
  if (ReadsLayout(use) &&
      ReadPlainLines(whole, rule, listing, DecidesVerdicts(use), KeepsOriginal(use, rule))) {
    return true;
  }
  TextFileReader reader(std::make_unique<BytesInputFile>(whole));
  return ReadListing(reader, rule, KeepsOriginal(use, rule), listing, DecidesVerdicts(use));
}

PlainListingScan::PlainListingScan(const RewrapRule& rule, int most_changes, int max_lines, bool look)
    : rule_(rule), most_changes_(most_changes), max_lines_(max_lines), look_(look) {}

// A window at a time, so that its bytes and marks are still in the nearest
// cache when its lines are decided; a window without a whole line grows until
// one fits, or until it holds all there is.
std::optional<std::size_t> PlainListingScan::Take(std::string_view bytes) {
  std::size_t start = 0;
  std::size_t window = kWindowBytes;
  while (start < bytes.size()) {
    const std::string_view part = bytes.substr(start, window);
    const std::optional<std::size_t> taken = TakeWindow(part);
    if (!taken) return std::nullopt;
    start += *taken;
    if (part.size() == bytes.size() - (start - *taken)) break;
    window = *taken == 0 ? 2 * window : kWindowBytes;
  }
  return start;
}

// The bytes are marked in one pass, and each line is then decided from the
// marks: its end from the stops, whether it stays from the spaces.
std::optional<std::size_t> PlainListingScan::TakeWindow(std::string_view bytes) {
  thread_local ByteMask stops, spaces;
  std::size_t start = 0;
  // Counted here and kept at the end, where no call can look at them.
  PlainListing plain = plain_;
  const auto keep = [&]() -> std::optional<std::size_t> {
    plain_ = plain;
    return start;
  };
  try {
    MarkBytes(bytes.data(), bytes.size(), stops, spaces);
    while (start < bytes.size()) {
      const std::size_t end = PlainLineEnd(bytes, stops, start);
      if (end == kNotPlain) return std::nullopt;
      // The line's CR may be the last byte of a line that is not longer
      // than a text.
      if (end - start > static_cast<std::size_t>(Text::kMaxLength) + (end == bytes.size() ? 1 : 0)) {
        return std::nullopt;
      }
      if (end == bytes.size()) break;
      if (plain.count == max_lines_ && max_lines_ != 0) return std::nullopt;
      const std::string_view entry = bytes.substr(start, end - start);
      const bool keeps = rule_.Keeps(entry, spaces, start);
      if (!keeps && ++plain.changes > most_changes_) return std::nullopt;
      if (look_) plain.look.Take(entry, spaces.Bits(start));
      ++plain.count;
      start = end + 2;
    }
  } catch (const Failure&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return keep();
}

std::optional<PlainListing> ScanPlainListing(std::string_view bytes, const RewrapRule& rule,
                                             int most_changes, int max_lines, bool look) {
  if (bytes.empty()) return std::nullopt;
  PlainListingScan scan(rule, most_changes, max_lines, look);
  const std::optional<std::size_t> taken = scan.Take(bytes);
  if (taken != bytes.size()) return std::nullopt;
  return scan.listing();
}

bool ReadListing(TextFileReader& reader, const RewrapRule& rule, bool keep_original,
                 Listing& listing, bool decide_verdicts) {
  listing.decided_changes.reset();
  listing.line_ends = LineEnds::kCrLf;
  listing.original.clear();
  if (keep_original) reader.KeepRawBytes(&listing.original);
  listing.count = 0;
  listing.look = LayoutLook();
  do {
    if (listing.Full()) return false;
    ListingEntry& entry = listing.EntryToRead();
    reader.ReadLine(entry.text);
    if (listing.looks_at_layout) listing.look.Take(entry.text.Bytes());
    // Decided now, while the entry's bytes are still in the cache from
    // reading them: decided in the re-wrap step, a whole listing later, it
    // costs a fetch from memory per entry.
    if (decide_verdicts) entry.verdict = DecideVerdict(entry.text, rule);
    entry.exact = reader.LastLineExact();
    entry.end = reader.line_end();
    ++listing.count;
    listing.line_ends = reader.line_ends();
  } while (!reader.AtEnd());
  ListingEntry& last = listing.entries[static_cast<std::size_t>(listing.count - 1)];
  LeaveNoLineEndAfterAnLf(listing);
  if (last.unended) {
    // It stands as it would be stored where nothing was dropped from it.
    const std::uint64_t start = listing.count > 1 ? listing.entries[listing.count - 2].end : 0;
    last.exact = last.end - start == last.text.Bytes().size() && reader.NothingAfterLastLine();
  } else if (!reader.NothingAfterLastLine()) {
    // What follows the last line is not written back: that line changes.
    last.exact = false;
  }
  if (keep_original) reader.ReadRest();
  return true;
}

// A test that fails is left undecided, to be made again in the re-wrap
// step, where its failure is reported as one of the re-wrap.
Verdict DecideVerdict(const Text& entry, const RewrapRule& rule) {
  if (!rule.KeepsWithoutResult() || entry.Length() <= kWrapColumn) return Verdict::kUndecided;
  try {
    return rule.Keeps(entry.Bytes()) ? Verdict::kKeeps : Verdict::kChanges;
  } catch (const Failure&) {
    return Verdict::kUndecided;
  } catch (const std::bad_alloc&) {
    return Verdict::kUndecided;
  }
}

}  // namespace corvenda
