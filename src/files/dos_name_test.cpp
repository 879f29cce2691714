#include "files/dos_name.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"

namespace corvenda {
namespace {

using Components = std::vector<std::string>;

TEST(DosNameTest, TakesNamesApart) {
  struct Case {
    std::string name;
    DosName parsed;
  };
  const Case cases[] = {
      {"FLSEARCH.CTL", {0, false, {"FLSEARCH.CTL"}}},
      {"\\FILES.BBS", {0, true, {"FILES.BBS"}}},
      {"C:\\BBS\\A\\FILES.BBS", {'C', true, {"BBS", "A", "FILES.BBS"}}},
      {"c:BBS\\FILES.BBS", {'C', false, {"BBS", "FILES.BBS"}}},
      {"C:", {'C', false, {}}},
      {"z:\\", {'Z', true, {}}},
      {"AREA\\\\FILES.BBS", {0, false, {"AREA", "FILES.BBS"}}},
      {"area/sub\\files.bbs", {0, false, {"area", "sub", "files.bbs"}}},
      {"..\\A\\.\\B", {0, false, {"..", "A", ".", "B"}}},
      {"AREA\\", {0, false, {"AREA"}}},
      // Not a drive: no letter before the colon, or the colon later on.
      {"1:A", {0, false, {"1:A"}}},
      {"AB:C", {0, false, {"AB:C"}}},
      {"\\C:X", {0, true, {"C:X"}}},
      {"\xE1\xFF.BBS", {0, false, {"\xE1\xFF.BBS"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDosName(c.name), c.parsed) << c.name;
}

TEST(DosNameTest, RefusesUnusableNames) {
  for (const std::string& name :
       std::vector<std::string>{"", "*.BBS", "C:\\A\\FILES.BB?", "A\tB", "A\x1B", "A\nB", "C:\r",
                                std::string("A\0B", 3)}) {
    try {
      ParseDosName(name);
      ADD_FAILURE() << testing::PrintToString(name) << " was accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), FailureKind::kBadFileName);
    }
  }
}

TEST(DosNameTest, ComparesIgnoringOnlyAsciiCase) {
  EXPECT_TRUE(SameIgnoringAsciiCase("Files.Bbs", "FILES.BBS"));
  EXPECT_TRUE(SameIgnoringAsciiCase("a[1]", "A[1]"));
  EXPECT_FALSE(SameIgnoringAsciiCase("FILES.BBS", "FILES.BB"));
  EXPECT_FALSE(SameIgnoringAsciiCase("\x82", "\x90")) << "no folding beyond ASCII";
  EXPECT_FALSE(SameIgnoringAsciiCase("@", "`"));
  EXPECT_FALSE(SameIgnoringAsciiCase("[", "{"));
}

}  // namespace
}  // namespace corvenda
