// A board large enough that a test can act on a run while it goes on: 40
// areas of 1,000 lines each, every listing different, with the new content
// a completed run gives each.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board.h"
#include "sample_listings.h"

namespace corvenda::testing {

class LargeBoardTest : public ::testing::Test {
 protected:
  static constexpr int kAreas = 40;

  static std::string AreaName(int area) { return "AREA" + std::to_string(100 + area); }

  void SetUp() override {
    std::string control;
    for (int area = 0; area < kAreas; ++area) {
      old_.push_back(MakeListing(1000, 100, area));
      new_.push_back(Rewrapped(old_.back()));
      board_.Write(AreaName(area) + "/FILES.BBS", old_.back());
      control += AreaName(area) + " area\r\n";
    }
    board_.Write("FLSEARCH.CTL", control);
  }

  // How many listings, in the order of the control file, hold their new
  // content; told without reading them, while a run goes on.
  int AreasStoredSoFar() const {
    std::vector<std::string> listings;
    for (int area = 0; area < kAreas; ++area) listings.push_back(AreaName(area) + "/FILES.BBS");
    return ListingsStoredSoFar(board_, listings, new_);
  }

  Board board_;
  // Each area's listing as the board begins, and as a run stores it.
  std::vector<std::string> old_, new_;
};

}  // namespace corvenda::testing
