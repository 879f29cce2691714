/*
 * Checks the reader of archive descriptions on whole archives built in memory. WriteZip yields the
 * bytes together with the offsets of the local headers, the central headers and the end record, so
 * a test can spoil one field of a good archive and pass the result to Read. The answer is compared
 * as a whole ArchiveDescription, built by Described or Refused, so the right problem with the
 * wrong member still fails. Later tests work on the input itself, to check device errors, early
 * ends and the number of reads.
 */
#include "archive/archive_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/description_text.h"
#include "archive/zip_writer_testing.h"
#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/memory_input_testing.h"

namespace corvenda {

// Found beside the type, where the tests' messages look for it.
void PrintTo(const ArchiveDescription& description, std::ostream* out) {
  *out << "{" << (description.words ? "\"" + *description.words + "\"" : "no words")
       << (description.cut ? ", cut" : "") << ", " << MemberName(description.member) << ", "
       << (description.problem == ArchiveProblem::kNone ? "no problem"
                                                        : ProblemText(description))
       << "}";
}

namespace {

using namespace std::string_literals;

// The line end and the two spaces that open the second line become one space in kWords, and the
// final CR LF leaves nothing behind, since words are joined by single spaces.
const std::string kDiz = "NEWTOOL 1.0 - a tool for sysops\r\n  Re-wraps listings.\r\n";
const std::string kWords = "NEWTOOL 1.0 - a tool for sysops Re-wraps listings.";

// `problem` keeps its default kNone, so a case that expects words also requires that no problem is
// reported beside them.
ArchiveDescription Described(const std::string& words, DescriptionMember member =
                                                           DescriptionMember::kFileIdDiz,
                             bool cut = false) {
  ArchiveDescription description;
  description.words = words;
  description.cut = cut;
  description.member = member;
  return description;
}

// `words` stays unset and `cut` false. The member is named only where the reader has already
// settled on one; a fault in the end record or in the chain of central headers leaves it kNone.
ArchiveDescription Refused(ArchiveProblem problem,
                           DescriptionMember member = DescriptionMember::kNone) {
  ArchiveDescription description;
  description.problem = problem;
  description.member = member;
  return description;
}

ArchiveDescription Read(const std::string& bytes) {
  MemoryInput input(bytes);
  return ReadArchiveDescription(input);
}

std::string Lines(int count, std::size_t width) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    std::string line = "L" + std::to_string(i);
    while (line.size() < width) line += " w";
    // Makes each line exactly `width` bytes before its CR LF. At width 60, "L1" grows by 29 steps
    // of two bytes to 60, while "L10" overshoots to 61 and loses its last byte, so that line ends
    // in a space.
    lines += line.substr(0, width) + "\r\n";
  }
  return lines;
}

// Bytes that packing cannot shrink, the same each run.
std::string Noise(std::size_t size, std::uint32_t seed = 1) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    // Unsigned arithmetic wraps at 32 bits, which keeps the series the same everywhere. The byte
    // comes from bits 16 to 23, because the lowest bits of such a generator repeat after short
    // cycles. Seed 1 becomes 0x41C67EA6 and gives the byte 0xC6 first.
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// The order matters: the damage helpers below reach FILE_ID.DIZ as index 1 of `centrals` and
// `locals`. With a member on either side of it, a wrong offset or length runs into other real
// data. Moving or adding a member before it would spoil the wrong header.
const std::vector<ZipMember> kTool = {
    {"NEWTOOL.EXE", Noise(3000), true},
    {"FILE_ID.DIZ", kDiz, true},
    {"README.TXT", "Read me.\r\n", true},
};

TEST(ArchiveReaderTest, ReadsTheDescriptionAtTheRootOfAZipArchive) {
  // 7 and 121 bytes make the 128 of a record. Its byte 104 is a space, which reads as 32 comment
  // lines, a block of 5 + 32 * 64 = 2053 bytes; the members here are far shorter than that, so the
  // text simply ends where the record starts.
  const std::string sauce = "SAUCE00" + std::string(121, ' ');
  struct Case {
    const char* what;
    std::string bytes;
    ArchiveDescription read;
  };
  // An expected `{}` means no words and no problem: a ZIP that lacks a description at its root is
  // not an error. The two sizes around 64 KiB fix the limit as inclusive: 65,536 bytes are read
  // and their one long word is cut to 1,000, while 65,537 are refused. The binary case needs its
  // `s` suffix, or the string would end at the zero byte.
  const Case cases[] = {
      {"deflated", WriteZip(kTool).bytes, Described(kWords)},
      {"stored", WriteZip({{"A.EXE", "x", false}, {"FILE_ID.DIZ", kDiz, false}}).bytes,
       Described(kWords)},
      {"the name in any case", WriteZip({{"File_Id.Diz", kDiz}}).bytes, Described(kWords)},
      {"the first of two", WriteZip({{"FILE_ID.DIZ", "first"}, {"file_id.diz", "second"}}).bytes,
       Described("first")},
      {"in a folder only",
       WriteZip({{"DOCS/FILE_ID.DIZ", kDiz}, {"DOCS\\FILE_ID.DIZ", kDiz}, {"/FILE_ID.DIZ", kDiz}})
           .bytes,
       {}},
      {"DESC.SDI alone", WriteZip({{"desc.sdi", "An SDI text."}}).bytes,
       Described("An SDI text.", DescriptionMember::kDescSdi)},
      {"FILE_ID.DIZ before DESC.SDI",
       WriteZip({{"DESC.SDI", "sdi"}, {"FILE_ID.DIZ", "diz"}}).bytes, Described("diz")},
      {"no DIZ", WriteZip({{"A.EXE", "x"}, {"FILE_ID.TXT", kDiz}}).bytes, {}},
      {"empty archive", WriteZip({}).bytes, {}},
      {"a comment", WriteZip(kTool, "Visit our board!").bytes, Described(kWords)},
      {"SAUCE", WriteZip({{"FILE_ID.DIZ", "art\r\n\x1a" + sauce}}).bytes, Described("art")},
      {"SAUCE without Ctrl-Z", WriteZip({{"FILE_ID.DIZ", "art\r\n" + sauce}}).bytes,
       Described("art")},
      {"ANSI", WriteZip({{"FILE_ID.DIZ", "\x1b[1;33mBright\x1b[0m \x1b[2Jtool\x1b"}}).bytes,
       Described("Bright tool")},
      {"Ctrl-Z", WriteZip({{"FILE_ID.DIZ", "words\x1a more"}}).bytes, Described("words")},
      {"12 lines of 60", WriteZip({{"FILE_ID.DIZ", Lines(12, 60)}}).bytes,
       Described(CleanDescription(Lines(10, 60)).words, DescriptionMember::kFileIdDiz, true)},
      {"only control bytes", WriteZip({{"FILE_ID.DIZ", "\x1b[0m\r\n\x01\x02"}}).bytes,
       Refused(ArchiveProblem::kNoWords, DescriptionMember::kFileIdDiz)},
      {"an empty member", WriteZip({{"FILE_ID.DIZ", ""}}).bytes,
       Refused(ArchiveProblem::kNoWords, DescriptionMember::kFileIdDiz)},
      {"binary bytes", WriteZip({{"FILE_ID.DIZ", "\x80\x01\xFF\x00\xB0 \x9B"s}}).bytes,
       Described("\x80\xFF\xB0 \x9B")},
      {"64 KiB", WriteZip({{"FILE_ID.DIZ", std::string(65536, 'x')}}).bytes,
       Described(std::string(1000, 'x'), DescriptionMember::kFileIdDiz, true)},
      {"past 64 KiB", WriteZip({{"FILE_ID.DIZ", std::string(65537, 'x')}}).bytes,
       Refused(ArchiveProblem::kTooLarge, DescriptionMember::kFileIdDiz)},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.bytes), c.read) << c.what;
}

TEST(ArchiveReaderTest, KnowsAnArchiveByItsFirstBytes) {
  std::string zoo_magic(32, 'z');
  // Puts the four magic bytes at offset 20 and leaves the first 20 as plain letters, so this case
  // can be recognised only by the magic and not by the opening text of the other ZOO case.
  zoo_magic.replace(20, 4, "\xDC\xA7\xC4\xFD");
  struct Case {
    const char* what;
    std::string bytes;
    ArchiveDescription read;
  };
  const ArchiveDescription other = Refused(ArchiveProblem::kOtherKind);
  // Strings with zero bytes carry the `s` suffix, since a plain literal would stop at the first
  // zero and lose what follows. The last cases mark the other side of the rule: "PK" alone is too
  // short to show a kind, 0x1A followed by 0x41 is not ARC, and a good ZIP behind "MZ" counts as
  // no archive because only the first bytes decide.
  const Case cases[] = {
      {"ARJ", "\x60\xEA\x29\x00 rest of it"s, other},
      {"LZH", "\x1f\x00-lh5-rest of it"s, other},
      {"LZH, LArc", "\x1f\x00-lzs-rest of it"s, other},
      {"RAR", "Rar!\x1a\x07\x00"s, other},
      {"ARC", "\x1a\x08NAME.TXT\0\0\0\0"s, other},
      {"ZOO", "ZOO 2.10 Archive.\x1a\0\0"s, other},
      {"ZOO by its magic", zoo_magic, other},
      {"7z", "7z\xBC\xAF\x27\x1C\x00\x04"s, other},
      {"gzip", "\x1F\x8B\x08\x00\x00\x00"s, other},
      {"CAB", "MSCF\0\0\0\0"s, other},
      {"ACE", "\0\0\0\0\0\0\0**ACE**"s, other},
      {"a split ZIP's first part", "PK\x07\x08" + WriteZip(kTool).bytes,
       Refused(ArchiveProblem::kSplit)},
      {"text", "This is no archive.\r\n", {}},
      {"a Ctrl-Z and text", "\x1a\x41 text", {}},
      {"nothing", "", {}},
      {"PK alone", "PK", {}},
      {"a ZIP after other bytes", "MZ" + WriteZip(kTool).bytes, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.bytes), c.read) << c.what;
}

// Each field the reader checks, wrong in a good archive whose FILE_ID.DIZ
// is its second member of three.
TEST(ArchiveReaderTest, RefusesAnArchiveDamagedInAnyFieldItReads) {
  using Damage = std::function<void(ZipLayout&)>;
  struct Case {
    const char* what;
    Damage damage;
    ArchiveDescription read;
  };
  const ArchiveDescription damaged = Refused(ArchiveProblem::kDamaged);
  const ArchiveDescription diz_damaged =
      Refused(ArchiveProblem::kDamaged, DescriptionMember::kFileIdDiz);
  // The helpers return closures that run later, on a layout that does not exist yet. They capture
  // by value because `field` and `value` are gone once the helper returns, and add `z.end` only
  // when called.
  const auto end16 = [](std::size_t field, std::uint32_t value) {
    return [=](ZipLayout& z) { Put16(z.bytes, z.end + field, value); };
  };
  const auto end32 = [](std::size_t field, std::uint32_t value) {
    return [=](ZipLayout& z) { Put32(z.bytes, z.end + field, value); };
  };
  // `central` picks which of the member's two headers is spoilt. The other keeps its good value,
  // so the case shows how the reader takes a disagreement between them.
  const auto diz16 = [](bool central, std::size_t field, std::uint32_t value) {
    return [=](ZipLayout& z) {
      Put16(z.bytes, (central ? z.centrals : z.locals)[1] + field, value);
    };
  };
  const auto diz32 = [](bool central, std::size_t field, std::uint32_t value) {
    return [=](ZipLayout& z) {
      Put32(z.bytes, (central ? z.centrals : z.locals)[1] + field, value);
    };
  };
  const auto diz32_by = [](bool central, std::size_t field, int change) {
    return [=](ZipLayout& z) {
      const std::size_t at = (central ? z.centrals : z.locals)[1] + field;
      // The sum is made in signed 64 bits so that a change of -1 works on an unsigned field; the
      // cast back keeps the low 32 bits. A stated size of 55 with -1 is written as 54.
      Put32(z.bytes, at, static_cast<std::uint32_t>(static_cast<std::int64_t>(Peek32(z.bytes, at)) + change));
    };
  };
  constexpr bool kCentral = true, kLocal = false;
  // The expected answers also fix the order of the checks. With the total count at 0xFFFF and the
  // count on this disk still 3, the two differ, yet the answer is kZip64 and not kSplit, so the
  // ZIP64 marks must be tested first. A size of 0xFFFFFFFF is likewise kZip64, while 0xFFFFFFFE is
  // an ordinary size and too large.
  const Case cases[] = {
      {"none", [](ZipLayout&) {}, Described(kWords)},
      // The end record.
      {"end signature", [](ZipLayout& z) { z.bytes[z.end + 3] = 7; }, damaged},
      {"comment longer than the file", end16(zip::kEndCommentLength, 1), damaged},
      {"bytes after the end record", [](ZipLayout& z) { z.bytes += "x"; }, damaged},
      {"disk", end16(zip::kEndDisk, 1), Refused(ArchiveProblem::kSplit)},
      {"directory's disk", end16(zip::kEndDirectoryDisk, 1), Refused(ArchiveProblem::kSplit)},
      {"count on this disk", end16(zip::kEndCountHere, 2), Refused(ArchiveProblem::kSplit)},
      {"ZIP64 count", end16(zip::kEndCount, 0xFFFF), Refused(ArchiveProblem::kZip64)},
      {"ZIP64 disk", end16(zip::kEndDisk, 0xFFFF), Refused(ArchiveProblem::kZip64)},
      {"ZIP64 size", end32(zip::kEndDirectorySize, 0xFFFFFFFF),
       Refused(ArchiveProblem::kZip64)},
      {"ZIP64 offset", end32(zip::kEndDirectory, 0xFFFFFFFF),
       Refused(ArchiveProblem::kZip64)},
      {"ZIP64 locator",
       [](ZipLayout& z) {
         // A ZIP64 locator is 20 bytes, a signature of 4 and 16 more, and stands right before the
         // end record. The insertion moves the end record on by 20, but the directory before it
         // keeps its place, so its stated offset and size still hold and only the locator can
         // cause the refusal.
         z.bytes.insert(z.end, "PK\x06\x07" + std::string(16, '\0'));
       },
       Refused(ArchiveProblem::kZip64)},
      {"count past the entries",
       [](ZipLayout& z) {
         // Both counts change together. If only one did, they would differ and the archive would
         // be reported as split before the missing fourth entry was noticed.
         Put16(z.bytes, z.end + zip::kEndCount, 4);
         Put16(z.bytes, z.end + zip::kEndCountHere, 4);
       },
       damaged},
      {"count short of the entries",
       [](ZipLayout& z) {
         // With two entries counted, the walk ends before the directory's stated size is used up;
         // the bytes left over make the archive damaged.
         Put16(z.bytes, z.end + zip::kEndCount, 2);
         Put16(z.bytes, z.end + zip::kEndCountHere, 2);
       },
       damaged},
      {"counts past the size",
       [](ZipLayout& z) {
         // A central header takes at least 46 bytes, so 60,000 entries would need 2,760,000, far
         // more than this small directory's stated size.
         Put16(z.bytes, z.end + zip::kEndCount, 60000);
         Put16(z.bytes, z.end + zip::kEndCountHere, 60000);
       },
       damaged},
      {"no count but a size",
       [](ZipLayout& z) {
         Put16(z.bytes, z.end + zip::kEndCount, 0);
         Put16(z.bytes, z.end + zip::kEndCountHere, 0);
       },
       damaged},
      {"directory past the end record",
       [](ZipLayout& z) { Put32(z.bytes, z.end + zip::kEndDirectorySize, z.end - z.directory + 1); },
       damaged},
      {"directory size short",
       [](ZipLayout& z) { Put32(z.bytes, z.end + zip::kEndDirectorySize, z.end - z.directory - 1); },
       damaged},
      {"directory offset one on",
       [](ZipLayout& z) { Put32(z.bytes, z.end + zip::kEndDirectory, z.directory + 1); }, damaged},
      {"directory offset looping back to the start", end32(zip::kEndDirectory, 0), damaged},
      {"directory offset at the end record",
       [](ZipLayout& z) { Put32(z.bytes, z.end + zip::kEndDirectory, z.end); }, damaged},
      // The member's central header.
      {"central signature", [](ZipLayout& z) { z.bytes[z.centrals[1] + 2] = 9; }, damaged},
      {"central name length", diz16(kCentral, zip::kCentralNameLength, 0xFFFF), damaged},
      {"central extra length", diz16(kCentral, zip::kCentralExtraLength, 0x8000), damaged},
      {"central comment length", diz16(kCentral, zip::kCentralCommentLength, 1), damaged},
      {"encrypted", diz16(kCentral, zip::kCentralFlags, 1),
       Refused(ArchiveProblem::kEncrypted, DescriptionMember::kFileIdDiz)},
      {"strongly encrypted", diz16(kCentral, zip::kCentralFlags, 1 << 6),
       Refused(ArchiveProblem::kEncrypted, DescriptionMember::kFileIdDiz)},
      {"a data descriptor", diz16(kCentral, zip::kCentralFlags, 1 << 3), Described(kWords)},
      {"method bzip2",
       [](ZipLayout& z) {
         // Both headers get the same method, because a local method unlike the central one counts
         // as damage, as the "local method" case shows, and would hide the answer wanted here.
         Put16(z.bytes, z.centrals[1] + zip::kCentralMethod, 12);
         Put16(z.bytes, z.locals[1] + zip::kLocalMethod, 12);
       },
       Refused(ArchiveProblem::kMethod, DescriptionMember::kFileIdDiz)},
      {"stored with sizes that differ",
       [](ZipLayout& z) {
         // A stored member must have equal packed and full sizes. The sizes of the deflated data
         // are left as they were, so the new method contradicts them.
         Put16(z.bytes, z.centrals[1] + zip::kCentralMethod, 0);
         Put16(z.bytes, z.locals[1] + zip::kLocalMethod, 0);
       },
       diz_damaged},
      {"ZIP64 packed size", diz32(kCentral, zip::kCentralPacked, 0xFFFFFFFF),
       Refused(ArchiveProblem::kZip64, DescriptionMember::kFileIdDiz)},
      {"ZIP64 size", diz32(kCentral, zip::kCentralSize, 0xFFFFFFFF),
       Refused(ArchiveProblem::kZip64, DescriptionMember::kFileIdDiz)},
      {"ZIP64 local offset", diz32(kCentral, zip::kCentralLocal, 0xFFFFFFFF),
       Refused(ArchiveProblem::kZip64, DescriptionMember::kFileIdDiz)},
      {"ZIP64 disk", diz16(kCentral, zip::kCentralDisk, 0xFFFF),
       Refused(ArchiveProblem::kZip64, DescriptionMember::kFileIdDiz)},
      {"on another disk", diz16(kCentral, zip::kCentralDisk, 1),
       Refused(ArchiveProblem::kSplit, DescriptionMember::kFileIdDiz)},
      {"stated past 64 KiB", diz32(kCentral, zip::kCentralSize, 65537),
       Refused(ArchiveProblem::kTooLarge, DescriptionMember::kFileIdDiz)},
      {"endless", diz32(kCentral, zip::kCentralSize, 0xFFFFFFFE),
       Refused(ArchiveProblem::kTooLarge, DescriptionMember::kFileIdDiz)},
      {"packed past twice 64 KiB", diz32(kCentral, zip::kCentralPacked, 131073),
       Refused(ArchiveProblem::kTooLarge, DescriptionMember::kFileIdDiz)},
      {"stated size short", diz32_by(kCentral, zip::kCentralSize, -1), diz_damaged},
      {"stated size long", diz32_by(kCentral, zip::kCentralSize, 1), diz_damaged},
      {"packed size short", diz32_by(kCentral, zip::kCentralPacked, -1), diz_damaged},
      {"packed size long", diz32_by(kCentral, zip::kCentralPacked, 1), diz_damaged},
      {"packed size past the directory", diz32(kCentral, zip::kCentralPacked, 60000), diz_damaged},
      {"CRC-32", diz32_by(kCentral, zip::kCentralCrc, 1), diz_damaged},
      {"local offset one on", diz32_by(kCentral, zip::kCentralLocal, 1), diz_damaged},
      {"local offset at the directory",
       [](ZipLayout& z) { Put32(z.bytes, z.centrals[1] + zip::kCentralLocal, z.directory); },
       diz_damaged},
      {"local offset past the file", diz32(kCentral, zip::kCentralLocal, 0x7FFFFFFF), diz_damaged},
      {"local offset at another member", diz32(kCentral, zip::kCentralLocal, 0), diz_damaged},
      // The member's local header and data.
      {"local signature", [](ZipLayout& z) { z.bytes[z.locals[1] + 3] = 9; }, diz_damaged},
      {"local method", diz16(kLocal, zip::kLocalMethod, 0), diz_damaged},
      {"locally encrypted", diz16(kLocal, zip::kLocalFlags, 1),
       Refused(ArchiveProblem::kEncrypted, DescriptionMember::kFileIdDiz)},
      {"local name length past the directory", diz16(kLocal, zip::kLocalNameLength, 0xFFFF),
       diz_damaged},
      {"local extra length", diz16(kLocal, zip::kLocalExtraLength, 4), diz_damaged},
      {"local sizes unlike the central ones",
       [](ZipLayout& z) {
         // Writers that put a data descriptor after the data leave these local fields zero. The
         // words must still come out whole, so the reader has to take sizes and CRC from the
         // central header and not insist that the local ones agree.
         Put32(z.bytes, z.locals[1] + zip::kLocalPacked, 0);
         Put32(z.bytes, z.locals[1] + zip::kLocalSize, 0);
         Put32(z.bytes, z.locals[1] + zip::kLocalCrc, 0);
       },
       Described(kWords)},
      {"deflated data",
       [](ZipLayout& z) {
         // 11 is the length of "FILE_ID.DIZ"; the sum lands on the data only while the local
         // header has no extra field.
         const std::size_t data = z.locals[1] + zip::kLocalHeader + 11;
         // The first two bytes stay, and with them the three-bit header of the first deflate
         // block, so the fault lies further inside the stream. Whether inflating fails or yields
         // other bytes, the answer must be the same.
         for (std::size_t i = 2; i < 8; ++i) z.bytes[data + i] ^= 0x55;
       },
       diz_damaged},
  };
  for (const Case& c : cases) {
    // Each case spoils its own new archive, since the damage is done in place and some of it
    // shifts or lengthens the bytes.
    ZipLayout zip = WriteZip(kTool);
    c.damage(zip);
    EXPECT_EQ(Read(zip.bytes), c.read) << c.what;
  }
}

// Cut anywhere, an archive is damaged; and cut so short that its kind no
// longer shows, it is no archive.
TEST(ArchiveReaderTest, ATruncatedArchiveIsDamaged) {
  const std::string whole = WriteZip(kTool).bytes;
  // Starts at 4, the length of the signature that shows the kind. The archive has no comment, so
  // its end record closes the file and even the shortest cut takes part of that record away.
  for (std::size_t size = 4; size < whole.size(); size += 7) {
    EXPECT_EQ(Read(whole.substr(0, size)), Refused(ArchiveProblem::kDamaged)) << size;
  }
  EXPECT_EQ(Read(whole.substr(0, 3)), ArchiveDescription{});
}

// A member that inflates far past its stated size is not inflated past it:
// 16 MiB of zeros stated as a short text, and stated at its size.
TEST(ArchiveReaderTest, AnInflateBombIsNotInflated) {
  const std::string zeros(16 * 1024 * 1024, '\0');
  ZipLayout zip = WriteZip({{"FILE_ID.DIZ", zeros}});
  EXPECT_EQ(Read(zip.bytes), Refused(ArchiveProblem::kTooLarge, DescriptionMember::kFileIdDiz));
  // 60,000 passes the 64 KiB limit, and the zeros pack to well under twice that limit, so no
  // stated size gives the member away. The mismatch shows only while inflating, which has to stop
  // at 60,000 bytes.
  Put32(zip.bytes, zip.centrals[0] + zip::kCentralSize, 60000);
  EXPECT_EQ(Read(zip.bytes), Refused(ArchiveProblem::kDamaged, DescriptionMember::kFileIdDiz));
}

// A file that fails while it is read fails the reading; one shorter than
// its size said is a damaged archive.
class ShorterThanSaid final : public InputFile {
 public:
  explicit ShorterThanSaid(std::string bytes) : file_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override { return file_.Read(buffer, size); }
  void Rewind() override { file_.Rewind(); }
  // Claims 100 bytes that do not exist, while the reads pass straight through. A reader that
  // trusts the size looks for the tail too far on and gets less than it asked for.
  std::uint64_t Size() override { return file_.Size() + 100; }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    return file_.ReadAt(offset, buffer, size);
  }

 private:
  MemoryInput file_;
};

TEST(ArchiveReaderTest, AFileThatFailsOrEndsEarlyIsNoDescription) {
  const std::string zip = WriteZip(kTool).bytes;
  MemoryInput failing(zip);
  // Five bytes before the end lies inside the 22-byte end record, which no reading of a ZIP can do
  // without.
  failing.FailAt(zip.size() - 5, FailureKind::kDiskMediaError);
  EXPECT_EQ(FailureOf([&] { ReadArchiveDescription(failing); }), FailureKind::kDiskMediaError);
  ShorterThanSaid shorter(zip);
  EXPECT_EQ(ReadArchiveDescription(shorter), Refused(ArchiveProblem::kDamaged));
  // The size is wrong here too, but no signature shows, so the answer is no archive and not a
  // damaged one.
  ShorterThanSaid text("just text");
  EXPECT_EQ(ReadArchiveDescription(text), ArchiveDescription{});
}

// The file is read at most four times: its head, its tail, its central
// directory and the member; fewer where a read holds more.
TEST(ArchiveReaderTest, ReadsAnArchiveAtMostFourTimes) {
  const ZipMember diz{"FILE_ID.DIZ", kDiz};
  // Stored, so that it keeps its 300,000 bytes in the file and really pushes the members around it
  // apart.
  const ZipMember filler{"FILLER.BIN", Noise(300'000), false};
  std::vector<ZipMember> many;
  for (int i = 0; i < 2000; ++i) {
    // Each name is 44 to 47 bytes long, which with a 46-byte header makes at least 90 bytes an
    // entry. The 2,000 entries thus fill over 180,000 bytes of directory, too much to come along
    // with the tail, and force the fourth read.
    many.push_back({"A LONG NAME OF A MEMBER IN THE ARCHIVE " + std::to_string(i) + ".TXT", "x"});
  }
  std::vector<ZipMember> many_around = {filler, diz, filler};
  many_around.insert(many_around.end(), many.begin(), many.end());
  struct Case {
    const char* what;
    std::string bytes;
    int reads;
  };
  // Each count follows from what the earlier reads already hold. With the member in the head, the
  // tail brings the end record and the directory, making 2; with the member between two fillers,
  // its own read makes 3.
  const Case cases[] = {
      {"a small archive, read whole", WriteZip(kTool).bytes, 1},
      {"a large file of no archive", Noise(1'000'000), 1},
      {"an archive of another kind", "Rar!" + Noise(1'000'000), 1},
      {"the member in the head", WriteZip({diz, filler, filler}).bytes, 2},
      {"the member in the tail", WriteZip({filler, filler, diz}).bytes, 2},
      {"the member between", WriteZip({filler, diz, filler}).bytes, 3},
      {"the member between, a large directory", WriteZip(many_around).bytes, 4},
  };
  for (const Case& c : cases) {
    MemoryInput input(c.bytes);
    const ArchiveDescription read = ReadArchiveDescription(input);
    EXPECT_EQ(input.reads(), c.reads) << c.what;
    // The inputs that are not ZIP files start with 0xC6 or "Rar!" and have no words to compare.
    // For the others the words must be right as well, so a low count cannot come from giving up
    // early.
    if (c.bytes.starts_with("PK")) {
      EXPECT_EQ(read, Described(kWords)) << c.what;
    }
  }
}

}  // namespace
}  // namespace corvenda
