#include "rewrap/settled_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_scan.h"
#include "base/failure.h"
#include "rewrap/lines_testing.h"
#include "rewrap/rewrap.h"
#include "rewrap/rewrap_testing.h"

namespace corvenda {
namespace {

using namespace test_lines;

// RewrapEntryKeeps says true exactly when RewrapEntry gives the line back,
// and fails where it fails: over random lines, their first, second and
// third passes (where most lines settle), and lines at the length limit.
// Both tests of a settled line, RewrapEntryKeeps on the bytes and
// SettledLineTest on the mask of a buffer the line stands in at a random
// place, against the re-wrap itself: the same failure, and a line kept
// exactly when the re-wrap gives it back.
TEST(SettledLineTest, KeepsDecidesWhetherTheLineComesBackAsItIs) {
  std::mt19937 random(20261226);
  std::uniform_int_distribution<int> lengths(0, 400);
  const std::vector<Real> indents = {0, 0.5f, 2.5f, 5, 32648, 32649, 32730};
  ByteMask stops, spaces;
  int kept = 0;
  for (int i = 0; i < 2000; ++i) {
    std::string line = RandomLine(random, lengths(random));
    for (Real indent : indents) {
      const SettledLineTest settled(indent);
      std::string pass = line;
      for (int round = 0; round < 3; ++round) {
        const Outcome rewrapped = OutcomeOf(RewrapEntry, pass, indent);
        const std::string before(random() % 130, random() % 2 == 0 ? ' ' : 'x');
        const std::string buffer = before + pass + std::string(random() % 70, ' ');
        MarkBytes(buffer.data(), buffer.size(), stops, spaces);
        const std::string_view in_buffer = std::string_view(buffer).substr(before.size(), pass.size());
        for (const bool by_mask : {false, true}) {
          std::optional<FailureKind> failure;
          bool keeps = false;
          try {
            keeps = by_mask ? settled.Keeps(in_buffer, spaces, before.size())
                            : RewrapEntryKeeps(Text(pass), indent);
          } catch (const Failure& f) {
            failure = f.kind();
          }
          ASSERT_EQ(failure, rewrapped.second)
              << (by_mask ? "mask " : "") << "indent " << indent << " line [" << pass << "]";
          if (!rewrapped.first) continue;
          ASSERT_EQ(keeps, *rewrapped.first == pass)
              << (by_mask ? "mask " : "") << "indent " << indent << " line [" << pass << "]";
          kept += keeps;
        }
        if (!rewrapped.first) break;
        pass = *rewrapped.first;
      }
    }
  }
  EXPECT_GT(kept, 1000) << "the passes settle";
  for (Real indent : {0.0f, 32648.0f, 32649.0f}) {
    const Outcome rewrapped = OutcomeOf(RewrapEntry, kR, indent);
    if (rewrapped.first) {
      EXPECT_TRUE(RewrapEntryKeeps(Text(*rewrapped.first), indent)) << indent;
    } else {
      EXPECT_THROW(RewrapEntryKeeps(Text(kR), indent), Failure) << indent;
    }
  }
}

}  // namespace
}  // namespace corvenda
