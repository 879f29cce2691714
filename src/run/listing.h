// A listing as a run holds it: its entries, and what is known of each.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/numeric.h"
#include "base/text.h"
#include "run/text_file.h"

namespace corvenda {

inline constexpr int kListingCapacity = 1000;

// Whether the re-wrap keeps an entry, when that was told as it was read.
enum class Verdict : unsigned char { kUntold, kKeeps, kChanges };

// The rule the re-wrap applies: the options and the indent of the run.
struct RewrapRule {
  Real indent = 0;
  bool all_rows = false;
};

struct Listing {
  int count = 0;
  std::array<Text, kListingCapacity> entries;
  // Whether entry k stands in the file exactly as it would be written back,
  // and where in the file its line ends.
  std::array<bool, kListingCapacity> exact{};
  std::array<std::uint64_t, kListingCapacity> end{};
  std::array<Verdict, kListingCapacity> verdict{};
  // The file's bytes as they are, kept for --diff only.
  std::string bytes;
};

// Reads every line of the listing into `listing`, and with `keep_bytes` the
// file's bytes as well. Gives false, with the lines that fit read, when the
// file holds more lines than a listing has entries. Fails where the reader
// fails.
bool ReadListing(TextFileReader& reader, const RewrapRule& rule, bool keep_bytes, Listing& listing);

// The default rule's verdict on a long entry, or kUntold for any other and
// for one whose test fails.
Verdict Foresee(const Text& entry, const RewrapRule& rule);

}  // namespace corvenda
