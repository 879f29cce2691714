// --keep-layout: a listing of another layout re-flowed in its own layout.
// Its entries are its lines with their continuation lines kept together;
// an entry with a row past the width is re-flowed (layouts/reflow.h).
#pragma once

#include <optional>
#include <string_view>

#include "listing/listing.h"
#include "run/listing_work.h"

namespace corvenda {

// Nothing for a QuickBBS listing, which the rule re-wraps as it does
// without the option. `name` is the listing's name in what is said.
std::optional<ListingWork> KeepLayout(Listing& listing, int width, std::string_view name);

}  // namespace corvenda
