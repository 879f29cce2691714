/*
 * Random entries go through a rule twice, the second time in the form the first pass gave them, so
 * the two ways of asking and Apply are compared on unsettled and on settled entries.
 */
#include "rewrap/rewrap_rule.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>

#include "base/byte_scan.h"
#include "base/failure.h"
#include "rewrap/lines_testing.h"

namespace corvenda {
namespace {

using namespace test_lines;

// The rule says an entry stays exactly when applying it changes nothing,
// decided from the entry or from the mask of its spaces, for both rules; a
// failure comes alike from all three.
TEST(RewrapRuleTest, KeepsExactlyTheEntriesThatApplyLeavesAlone) {
  std::mt19937 random(2027);
  ByteMask stops, spaces;
  int kept = 0;
  for (int i = 0; i < 600; ++i) {
    for (const bool all_rows : {false, true}) {
      // Indents run from -1 to 3 in steps of a half, so paddings midway between two whole numbers
      // come up too.
      const RewrapRule rule(static_cast<Real>(random() % 9) / 2 - 1, all_rows);
      std::string entry = RandomLine(random, static_cast<int>(random() % 300));
      for (int pass = 0; pass < 2; ++pass) {
        std::optional<FailureKind> failures[3];
        bool answers[3] = {};
        Text applied(entry);
        // The entry starts at byte 1 of the marked bytes, so an answer that ignored the offset
        // would look at the wrong columns.
        const std::string buffer = " " + entry + " ";
        MarkBytes(buffer.data(), buffer.size(), stops, spaces);
        const std::function<bool()> asks[3] = {[&] { return rule.Keeps(entry); },
                                               [&] { return rule.Keeps(entry, spaces, 1); },
                                               [&] { return !rule.Apply(applied); }};
        for (int a = 0; a < 3; ++a) {
          try {
            answers[a] = asks[a]();
          } catch (const Failure& failure) {
            failures[a] = failure.kind();
          }
        }
        ASSERT_EQ(failures[0], failures[2]) << entry;
        ASSERT_EQ(failures[1], failures[2]) << entry;
        // A failure leaves no result to send through the second pass.
        if (failures[2]) break;
        ASSERT_EQ(answers[0], answers[2]) << all_rows << " [" << entry << "]";
        ASSERT_EQ(answers[1], answers[2]) << all_rows << " [" << entry << "]";
        ASSERT_EQ(answers[2], applied.Bytes() == entry);
        kept += answers[2];
        entry = applied.Bytes();
      }
    }
  }
  // Two rules and two passes over 600 rounds give at most 2,400 answers.
  EXPECT_GT(kept, 600) << "entries a pass has been over stay";
}

}  // namespace
}  // namespace corvenda
