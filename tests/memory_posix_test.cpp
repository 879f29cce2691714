// End-to-end: the largest listing a run can store, 1,000 lines each as long
// as the re-wrapped line may be, goes through with a peak memory of at most
// three times its size.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "board.h"
#include "sample_listings.h"

namespace corvenda::testing {
namespace {

// Re-wrapping a line cut at column 60 adds 31 + (62 - 60) = 33 spaces.
constexpr int kLongestLine = 32767 - 33;

// Words of four letters put a space at column 60 and none next to another.
std::string LargestListing() {
  std::string listing;
  for (int i = 0; i < 1000; ++i) {
    std::string line = "F" + std::to_string(1000 + i) + ".ZIP";
    line.resize(59, 'x');
    line += ' ';
    while (static_cast<int>(line.size()) < kLongestLine) line += "abcd ";
    line.resize(kLongestLine);
    if (line.back() == ' ') line.back() = 'e';
    listing += line + "\r\n";
  }
  return listing;
}

TEST(MemoryTest, TheLargestListingNeedsAtMostThreeTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory on purpose";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory on purpose";
#endif
#endif
  Board board;
  board.WriteOneArea("AREA", LargestListing());
  const long size_kib =
      static_cast<long>(std::filesystem::file_size(board.root() / "AREA/FILES.BBS") / 1024);
  // The listing is not held here meanwhile: a child's peak memory counts
  // what it shared with this process before it started the program.
  RunResult run = board.Run({});
  EXPECT_EQ(run.status, 0);
  const std::string expected = Rewrapped(LargestListing());
  EXPECT_EQ(expected.size(), 1000u * (32767 + 2)) << "every line at the limit";
  EXPECT_TRUE(board.Read("AREA/FILES.BBS") == expected);
  std::printf("listing %ld KiB, peak memory %ld KiB (%.2f times)\n", size_kib, run.peak_memory_kib,
              static_cast<double>(run.peak_memory_kib) / static_cast<double>(size_kib));
  EXPECT_LE(run.peak_memory_kib, 3 * size_kib);
}

}  // namespace
}  // namespace corvenda::testing
