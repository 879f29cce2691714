// The description an archive carries for itself: the FILE_ID.DIZ (or else
// the DESC.SDI) at the root of a ZIP archive.
//
// The archive's kind is known by its first bytes, whatever the file's
// name. Nothing in it is taken on trust: every offset, size and count is
// checked against the file and against the others before it is used (an
// allocation never follows a field unchecked), the member is inflated at
// most up to its packed size and into at most its stated size and 64 KiB,
// and its CRC-32 is checked. A member is only ever read, never opened or
// written by its name. The file is read at most four times: its first
// bytes, the tail that holds the end record, the central directory, and
// the member's local header with its data (fewer where one read holds
// more).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/files.h"

namespace corvenda {

// At most this much of a member is inflated; a member stated larger is
// not read.
inline constexpr std::size_t kMaxDescriptionMember = 64 * 1024;

// Why an archive gave no description. kNone: there was nothing to say,
// whether a description was read or the file simply has none (no archive,
// or a ZIP archive without either member).
enum class ArchiveProblem : std::uint8_t {
  kNone,
  kOtherKind,      // ARJ, LZH, RAR, ARC, ZOO, ACE, 7z, gzip, CAB
  kDamaged,        // a field that contradicts the file or another, a CRC, the deflated data
  kSplit,          // a part of an archive on several disks
  kZip64,          // counts, sizes or offsets in the ZIP64 records
  kDirectoryTooLarge,  // a central directory past 16 MiB
  kEncrypted,      // the member is encrypted
  kMethod,         // the member is packed by a method other than stored or deflated
  kTooLarge,       // the member is stated larger than 64 KiB, or packed into more than twice that
  kNoWords,        // the member's text, cleaned, holds no words
};

// The member a description comes from, or would have.
enum class DescriptionMember : std::uint8_t { kNone, kFileIdDiz, kDescSdi };

struct ArchiveDescription {
  // The member's text, cleaned (archive/description_text.h): bytes of code
  // page 437, never empty. Nothing when there is no description.
  std::optional<std::string> words;
  // Words of the member were left out: past its 10th line or 1,000 bytes.
  bool cut = false;
  ArchiveProblem problem = ArchiveProblem::kNone;
  DescriptionMember member = DescriptionMember::kNone;
  friend bool operator==(const ArchiveDescription&, const ArchiveDescription&) = default;
};

// Reads the description of the archive that `file` holds. A failure of the
// file itself (a device error) comes through as it came; a file that
// proves shorter than its size said is a damaged archive.
ArchiveDescription ReadArchiveDescription(InputFile& file);

// "FILE_ID.DIZ", "DESC.SDI"; empty for kNone.
std::string_view MemberName(DescriptionMember member);

// The words a run prints after the archive's name for a description it
// could not have ("a damaged archive", "FILE_ID.DIZ too large"); empty for
// kNone.
std::string ProblemText(const ArchiveDescription& description);

}  // namespace corvenda
