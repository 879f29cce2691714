/*
 * Feeds small listings through ListingDiff and compares the lines it emits with the expected ones.
 * One helper pairs new texts with the ends of their old forms and collects the diff; a second
 * builds numbered listings on top of it and keeps only the hunk headers. The first test checks
 * grouping and numbering that way, the second the full output.
 */
#include "listing/listing_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace corvenda {
namespace {

// `ends` must be at least as long as `entries`: entry k takes `ends[k]`.
std::vector<std::string> DiffOf(std::string_view name, std::string_view old_file,
                                const std::vector<std::uint64_t>& ends, const std::vector<Text>& entries) {
  std::vector<ListingEntry> paired(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) paired[k] = {.text = entries[k], .end = ends[k]};
  std::vector<std::string> lines;
  // Each line is copied, as the view may point into a string that the diff overwrites for its next
  // line.
  ListingDiff(name, old_file, paired, LineEnds::kCrLf, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// A listing of `count` lines "line N", with the lines named in `changed`
// changed in the new one: the hunk headers of its diff.
std::vector<std::string> Hunks(int count, const std::vector<int>& changed) {
  std::string old_file;
  std::vector<std::uint64_t> ends;
  std::vector<Text> entries;
  for (int n = 1; n <= count; ++n) {
    const std::string line = "line " + std::to_string(n);
    old_file += line + "\r\n";
    ends.push_back(old_file.size());
    const bool changes = std::find(changed.begin(), changed.end(), n) != changed.end();
    entries.emplace_back(changes ? line + " new" : line);
  }
  std::vector<std::string> hunks;
  for (const std::string& line : DiffOf("A\\FILES.BBS", old_file, ends, entries)) {
    if (line.starts_with("@@")) hunks.push_back(line);
  }
  return hunks;
}

// As diff -u numbers and groups them: three lines of context, hunks whose
// context would meet or overlap as one.
TEST(ListingDiffTest, HunksHaveThreeLinesOfContext) {
  struct Case {
    const char* what;
    int count;
    std::vector<int> changed;
    std::vector<std::string> hunks;
  } cases[] = {
      {"nothing changes", 20, {}, {}},
      {"one line in the middle", 20, {10}, {"@@ -7,7 +7,7 @@\n"}},
      {"the first line", 20, {1}, {"@@ -1,4 +1,4 @@\n"}},
      {"the last line", 20, {20}, {"@@ -17,4 +17,4 @@\n"}},
      {"a one-line listing", 1, {1}, {"@@ -1 +1 @@\n"}},
      {"six lines apart: one hunk", 30, {10, 17}, {"@@ -7,14 +7,14 @@\n"}},
      {"seven lines apart: two hunks", 30, {10, 18}, {"@@ -7,7 +7,7 @@\n", "@@ -15,7 +15,7 @@\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Hunks(c.count, c.changed), c.hunks) << c.what;
}

TEST(ListingDiffTest, RemovedLinesComeBeforeTheAddedOnes) {
  // The last line ends in a lone CR, so it changes though its text stays "d": its new form gets CR
  // LF. The LF after "-d\r" is the diff's own, which the marker line tells.
  const std::string old_file = "a\r\nb\r\nc\r\nd\r";
  const std::vector<std::uint64_t> ends = {3, 6, 9, 11};
  const std::vector<Text> entries = {Text("a"), Text("B"), Text("C"), Text("d")};
  EXPECT_EQ(DiffOf("X", old_file, ends, entries),
            (std::vector<std::string>{"--- X\n", "+++ X\n", "@@ -1,4 +1,4 @@\n", " a\r\n", "-b\r\n", "-c\r\n",
                       "-d\r\n", "\\ No newline at end of file\n", "+B\r\n", "+C\r\n", "+d\r\n"}));
}

}  // namespace
}  // namespace corvenda
