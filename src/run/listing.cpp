#include "run/listing.h"

#include <new>

#include "base/byte_scan.h"
#include "base/failure.h"
#include "rewrap/rewrap.h"

namespace corvenda {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

bool RewrapKeeps(std::string_view entry, const RewrapRule& rule) {
  if (entry.size() <= static_cast<std::size_t>(kWrapColumn)) return true;
  if (!rule.all_rows) return RewrapEntryKeeps(entry, rule.indent);
  const Text text(entry);
  return RewrapEntryAllRows(text, rule.indent) == text;
}

}  // namespace

std::optional<PlainListing> ScanPlainListing(std::string_view bytes, const RewrapRule& rule) {
  PlainListing plain;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  if (at == end) return std::nullopt;
  try {
    while (at < end) {
      const char* stop = FindAnyOf(at, end, kCarriageReturn, '\0', '\x1a');
      if (stop + 1 >= end || stop[0] != kCarriageReturn || stop[1] != kLineFeed) return std::nullopt;
      if (stop > at && stop[-1] == kLineFeed) return std::nullopt;
      const std::string_view entry(at, static_cast<std::size_t>(stop - at));
      if (plain.count == kListingCapacity || entry.size() > static_cast<std::size_t>(Text::kMaxLength)) {
        return std::nullopt;
      }
      if (!RewrapKeeps(entry, rule)) ++plain.changes;
      ++plain.count;
      at = stop + 2;
    }
  } catch (const Failure&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return plain;
}

bool ReadListing(TextFileReader& reader, const RewrapRule& rule, bool keep_bytes, Listing& listing) {
  listing.known_changes = -1;
  listing.bytes.clear();
  if (keep_bytes) reader.KeepRawBytes(&listing.bytes);
  int count = 0;
  do {
    if (count == kListingCapacity) {
      listing.count = count;
      return false;
    }
    const auto k = static_cast<std::size_t>(count);
    reader.ReadLine(listing.entries[k]);
    // Told now, while the entry's bytes are still in the cache from reading
    // them: told in the re-wrap step, a whole listing later, it costs a
    // fetch from memory per entry.
    listing.verdict[k] = Foresee(listing.entries[k], rule);
    listing.exact[k] = reader.LastLineExact();
    listing.end[k] = reader.line_end();
    ++count;
  } while (!reader.AtEnd());
  listing.count = count;
  // What follows the last line is not written back: that line changes.
  if (!reader.NothingAfterLastLine()) listing.exact[static_cast<std::size_t>(count - 1)] = false;
  if (keep_bytes) reader.ReadRest();
  return true;
}

// A test that fails is left untold, to be made again in the re-wrap step,
// where its failure is reported as one of the re-wrap.
Verdict Foresee(const Text& entry, const RewrapRule& rule) {
  if (rule.all_rows || entry.Length() <= kWrapColumn) return Verdict::kUntold;
  try {
    return RewrapEntryKeeps(entry, rule.indent) ? Verdict::kKeeps : Verdict::kChanges;
  } catch (const Failure&) {
    return Verdict::kUntold;
  } catch (const std::bad_alloc&) {
    return Verdict::kUntold;
  }
}

}  // namespace corvenda
