/*
 * Checks the parsing, the comparison and the loose keys on short literal names, with no disk
 * involved. The parsing cases compare whole DosName values, so a wrong drive, root mark or
 * component list each fails the case, and the name is printed to tell which one it was.
 */
#include "files/dos_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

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
  // The string with a NUL is built with its length, 3; from the literal alone it would end at "A",
  // a usable name.
  for (const std::string& name :
       std::vector<std::string>{"", "*.BBS", "C:\\A\\FILES.BB?", "A\tB", "A\x1B", "A\nB", "C:\r",
                                std::string("A\0B", 3)}) {
    try {
      ParseDosName(name);
      // Reached only when parsing did not throw. PrintToString makes control bytes readable in the
      // message.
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
  // "@" is 0x40 and "`" is 0x60, 0x20 apart just as "A" and "a" are, but right below the letters;
  // "[" and "{" lie the same way right above them. Folding by clearing that bit would wrongly make
  // them equal.
  EXPECT_FALSE(SameIgnoringAsciiCase("@", "`"));
  EXPECT_FALSE(SameIgnoringAsciiCase("[", "{"));
}

TEST(DosNameTest, LooseKeysPartOnlyNamesThatLeadApart) {
  // Parsing first picks the overload that takes a DosName, the one this header declares.
  const auto key = [](std::string_view name) { return LooseFileKey(ParseDosName(name)); };
  // Names that may lead to the same file share a key.
  EXPECT_EQ(key("AREAS\\UTILS\\FILES.BBS"), key("c:\\board\\areas\\Utils\\files.bbs"));
  EXPECT_EQ(key("UTILS\\FILES.BBS"), key("UTILS.\\FILES.BBS "));
  EXPECT_EQ(key("\x84RGER\\FILES.BBS"), key("\x8ERGER\\FILES.BBS")) << "Windows folds these";
  // Names that cannot are parted.
  EXPECT_NE(key("UTILS\\FILES.BBS"), key("UTIL\\FILES.BBS"));
  // The directory is the same here and only the file's name differs; the check before has it the
  // other way round.
  EXPECT_NE(key("UTILS\\FILES.BBS"), key("UTILS\\FILES.BAK"));
  // Two empty optionals compare equal, so the equalities above would hold even if no name had a
  // key; this rules that out.
  EXPECT_TRUE(key("UTILS\\FILES.BBS").has_value());
  // Names whose words do not tell where they lead have none.
  for (const std::string_view name :
       {"\\FILES.BBS", "C:FILES.BBS", ".\\FILES.BBS", "A\\..\\FILES.BBS", "UTILIT~1\\FILES.BBS",
        "A\\FILES~1.BBS"}) {
    EXPECT_FALSE(key(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace corvenda
