#include "archive/archive_reader.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

#include "archive/description_text.h"
#include "base/failure.h"

namespace corvenda {
namespace {

// The first bytes read of every file: enough to know any kind, and to hold
// the start of a ZIP archive, where its FILE_ID.DIZ often stands.
constexpr std::uint64_t kHeadBytes = 64 * 1024;
// The end record (22 bytes) and its comment (at most 65,535) end the file.
constexpr std::size_t kEndRecord = 22;
constexpr std::uint64_t kEndSearch = kEndRecord + 0xFFFF;
// A file no larger than a head and a tail, and a little between, is read
// whole at once.
constexpr std::uint64_t kWholeFile = 2 * kHeadBytes + kEndSearch;
constexpr std::size_t kCentralHeader = 46;
constexpr std::size_t kLocalHeader = 30;
constexpr std::uint64_t kMaxDirectory = 16 * 1024 * 1024;
// Deflate grows what it cannot pack by a little; far more than twice the
// member's largest size is no packing of it.
constexpr std::uint64_t kMaxPacked = 2 * kMaxDescriptionMember;

constexpr std::uint16_t kEncryptedFlags = 1u << 0 | 1u << 6 | 1u << 13;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

std::uint16_t Get16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Get32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Get16(bytes, at)) |
         static_cast<std::uint32_t>(Get16(bytes, at + 2)) << 16;
}

bool HasAt(std::string_view bytes, std::size_t at, std::string_view magic) {
  return bytes.size() >= at + magic.size() && bytes.substr(at, magic.size()) == magic;
}

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return upper(x) == upper(y);
  });
}

// The pieces of the file read so far: a range that one of them holds is
// not read again.
class FileBytes {
 public:
  explicit FileBytes(InputFile& file) : file_(file), size_(file.Size()) {}

  std::uint64_t size() const { return size_; }

  // The bytes from `offset` on, when a piece read already holds them all.
  std::optional<std::string_view> Held(std::uint64_t offset, std::uint64_t length) const {
    for (const Piece& piece : pieces_) {
      if (offset >= piece.offset && offset - piece.offset <= piece.bytes.size() &&
          length <= piece.bytes.size() - (offset - piece.offset)) {
        return std::string_view(piece.bytes).substr(offset - piece.offset, length);
      }
    }
    return std::nullopt;
  }

  // The bytes, read when no piece holds them; nothing when they do not
  // lie inside the file's size or the file proves shorter. Nothing is
  // allocated for a range past the file's size.
  std::optional<std::string_view> Get(std::uint64_t offset, std::uint64_t length) {
    if (offset > size_ || length > size_ - offset) return std::nullopt;
    if (const std::optional<std::string_view> held = Held(offset, length)) return held;
    const std::string_view read = Read(offset, length);
    if (read.size() < length) return std::nullopt;
    return read;
  }

  // Reads the bytes, as many as the file gives.
  std::string_view Read(std::uint64_t offset, std::uint64_t length) {
    Piece& piece = pieces_.emplace_back(Piece{offset, std::string(length, '\0')});
    piece.bytes.resize(file_.ReadAt(offset, piece.bytes.data(), piece.bytes.size()));
    return piece.bytes;
  }

 private:
  struct Piece {
    std::uint64_t offset;
    std::string bytes;
  };
  InputFile& file_;
  std::uint64_t size_;
  // A deque keeps each piece where it is, and so the views of it.
  std::deque<Piece> pieces_;
};

enum class Kind { kNone, kZip, kSplitZip, kOther };

Kind KindOf(std::string_view head) {
  if (HasAt(head, 0, "PK\x03\x04") || HasAt(head, 0, "PK\x05\x06")) return Kind::kZip;
  // The first part of an archive split over several files or disks.
  if (HasAt(head, 0, "PK\x07\x08PK\x03\x04")) return Kind::kSplitZip;
  const auto byte = [&](std::size_t at) {
    return at < head.size() ? static_cast<unsigned char>(head[at]) : 0;
  };
  const bool arj = byte(0) == 0x60 && byte(1) == 0xEA;
  const bool lzh = byte(2) == '-' && byte(3) == 'l' && (byte(4) == 'h' || byte(4) == 'z') &&
                   byte(5) != 0 && byte(6) == '-';
  const bool rar = HasAt(head, 0, "Rar!");
  // ARC's marker, then its method: 1 to 11, or 20 to 31 for ARC 6's
  // information entries.
  const bool arc = byte(0) == 0x1A && ((byte(1) >= 1 && byte(1) <= 11) ||
                                       (byte(1) >= 20 && byte(1) <= 31));
  const bool zoo = HasAt(head, 0, "ZOO ") || HasAt(head, 20, "\xDC\xA7\xC4\xFD");
  const bool seven_zip = HasAt(head, 0, "7z\xBC\xAF\x27\x1C");
  const bool gzip = HasAt(head, 0, "\x1F\x8B\x08");
  const bool cab = HasAt(head, 0, "MSCF");
  const bool ace = HasAt(head, 7, "**ACE**");
  if (arj || lzh || rar || arc || zoo || seven_zip || gzip || cab || ace) return Kind::kOther;
  return Kind::kNone;
}

// What the central directory says of a member.
struct Member {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint32_t packed = 0;
  std::uint32_t size = 0;
  std::uint16_t disk = 0;
  std::uint32_t local = 0;
};

// Frees the inflater on every way out.
class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&stream_, -15) != Z_OK) Fail(FailureKind::kOutOfStringSpace);
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

// The member's deflated data inflated, when its packed bytes come to
// exactly `size` bytes and end there: one call, with all its input and
// room for one byte more than stated, which a member that inflates past it
// takes.
std::optional<std::string> Inflate(std::string_view packed, std::size_t size) {
  std::string out(size + 1, '\0');
  Inflater inflater;
  z_stream& stream = inflater.stream();
  stream.next_in = reinterpret_cast<const Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  if (status == Z_MEM_ERROR) Fail(FailureKind::kOutOfStringSpace);
  if (status != Z_STREAM_END || stream.total_out != size || stream.avail_in != 0) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

ArchiveDescription Problem(ArchiveProblem problem,
                           DescriptionMember member = DescriptionMember::kNone) {
  ArchiveDescription description;
  description.problem = problem;
  description.member = member;
  return description;
}

// The member's bytes, read through its local header, or the problem that
// keeps them from being read.
ArchiveDescription ReadMember(FileBytes& bytes, const Member& member, DescriptionMember which,
                              std::uint64_t directory) {
  const auto problem = [&](ArchiveProblem kind) { return Problem(kind, which); };
  if (member.flags & kEncryptedFlags) return problem(ArchiveProblem::kEncrypted);
  if (member.packed == 0xFFFFFFFF || member.size == 0xFFFFFFFF || member.local == 0xFFFFFFFF ||
      member.disk == 0xFFFF) {
    return problem(ArchiveProblem::kZip64);
  }
  if (member.disk != 0) return problem(ArchiveProblem::kSplit);
  if (member.method != kStored && member.method != kDeflated) {
    return problem(ArchiveProblem::kMethod);
  }
  if (member.method == kStored && member.packed != member.size) {
    return problem(ArchiveProblem::kDamaged);
  }
  if (member.size > kMaxDescriptionMember || member.packed > kMaxPacked) {
    return problem(ArchiveProblem::kTooLarge);
  }
  // The member's header and data lie before the central directory.
  const std::uint64_t local = member.local;
  if (local > directory || directory - local < kLocalHeader) {
    return problem(ArchiveProblem::kDamaged);
  }
  // One read takes the header and the data whatever the header's lengths,
  // unless a read made already holds the header and tells them.
  std::uint64_t span = std::min<std::uint64_t>(directory - local,
                                               kLocalHeader + 2 * 0xFFFF + member.packed);
  if (const std::optional<std::string_view> held = bytes.Held(local, kLocalHeader)) {
    span = std::min<std::uint64_t>(
        span, kLocalHeader + Get16(*held, 26) + Get16(*held, 28) + member.packed);
  }
  const std::optional<std::string_view> block = bytes.Get(local, span);
  if (!block || !HasAt(*block, 0, "PK\x03\x04")) return problem(ArchiveProblem::kDamaged);
  if (Get16(*block, 6) & kEncryptedFlags) return problem(ArchiveProblem::kEncrypted);
  if (Get16(*block, 8) != member.method) return problem(ArchiveProblem::kDamaged);
  const std::uint64_t start = kLocalHeader + Get16(*block, 26) + Get16(*block, 28);
  if (start > block->size() || block->size() - start < member.packed) {
    return problem(ArchiveProblem::kDamaged);
  }
  const std::string_view packed = block->substr(start, member.packed);
  std::string text;
  if (member.method == kStored) {
    text = packed;
  } else if (std::optional<std::string> inflated = Inflate(packed, member.size)) {
    text = std::move(*inflated);
  } else {
    return problem(ArchiveProblem::kDamaged);
  }
  const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()),
                          static_cast<uInt>(text.size()));
  if (crc != member.crc) return problem(ArchiveProblem::kDamaged);
  DescriptionText cleaned = CleanDescription(text);
  if (cleaned.words.empty()) return problem(ArchiveProblem::kNoWords);
  ArchiveDescription description;
  description.words = std::move(cleaned.words);
  description.cut = cleaned.cut;
  description.member = which;
  return description;
}

ArchiveDescription ReadZip(FileBytes& bytes) {
  const std::uint64_t size = bytes.size();
  const auto damaged = [] { return Problem(ArchiveProblem::kDamaged); };
  // The end record lies within the tail, its comment reaching the end.
  const std::uint64_t tail_length = std::min(size, kEndSearch);
  const std::uint64_t tail_start = size - tail_length;
  const std::optional<std::string_view> tail = bytes.Get(tail_start, tail_length);
  if (!tail || tail->size() < kEndRecord) return damaged();
  std::optional<std::size_t> found;
  for (std::size_t at = tail->size() - kEndRecord + 1; at-- > 0;) {
    if (HasAt(*tail, at, "PK\x05\x06") && tail->size() - at - kEndRecord == Get16(*tail, at + 20)) {
      found = at;
      break;
    }
  }
  if (!found) return damaged();
  const std::string_view end = tail->substr(*found, kEndRecord);
  const std::uint64_t end_offset = tail_start + *found;
  const std::uint16_t disk = Get16(end, 4);
  const std::uint16_t directory_disk = Get16(end, 6);
  const std::uint16_t count_here = Get16(end, 8);
  const std::uint16_t count = Get16(end, 10);
  const std::uint32_t directory_size = Get32(end, 12);
  const std::uint32_t directory = Get32(end, 16);
  if (disk == 0xFFFF || directory_disk == 0xFFFF || count_here == 0xFFFF || count == 0xFFFF ||
      directory_size == 0xFFFFFFFF || directory == 0xFFFFFFFF ||
      (*found >= 20 && HasAt(*tail, *found - 20, "PK\x06\x07"))) {
    return Problem(ArchiveProblem::kZip64);
  }
  if (disk != 0 || directory_disk != 0 || count_here != count) {
    return Problem(ArchiveProblem::kSplit);
  }
  if (count == 0) return directory_size == 0 ? ArchiveDescription{} : damaged();
  if (std::uint64_t{directory} + directory_size > end_offset ||
      directory_size < std::uint64_t{count} * kCentralHeader) {
    return damaged();
  }
  if (directory_size > kMaxDirectory) return Problem(ArchiveProblem::kDirectoryTooLarge);
  const std::optional<std::string_view> central = bytes.Get(directory, directory_size);
  if (!central) return damaged();
  std::optional<Member> diz, sdi;
  std::size_t at = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (central->size() - at < kCentralHeader) return damaged();
    const std::string_view header = central->substr(at);
    if (!HasAt(header, 0, "PK\x01\x02")) return damaged();
    const std::size_t length = kCentralHeader + std::size_t{Get16(header, 28)} +
                               Get16(header, 30) + Get16(header, 32);
    if (length > header.size()) return damaged();
    const std::string_view name = header.substr(kCentralHeader, Get16(header, 28));
    std::optional<Member>* slot = nullptr;
    if (!diz && SameName(name, "FILE_ID.DIZ")) slot = &diz;
    if (!sdi && SameName(name, "DESC.SDI")) slot = &sdi;
    if (slot) {
      *slot = Member{Get16(header, 8),  Get16(header, 10), Get32(header, 16), Get32(header, 20),
                     Get32(header, 24), Get16(header, 34), Get32(header, 42)};
    }
    at += length;
  }
  if (at != central->size()) return damaged();
  if (diz) return ReadMember(bytes, *diz, DescriptionMember::kFileIdDiz, directory);
  if (sdi) return ReadMember(bytes, *sdi, DescriptionMember::kDescSdi, directory);
  return {};
}

}  // namespace

ArchiveDescription ReadArchiveDescription(InputFile& file) {
  FileBytes bytes(file);
  if (bytes.size() == 0) return {};
  const std::uint64_t wanted = bytes.size() <= kWholeFile ? bytes.size() : kHeadBytes;
  const std::string_view head = bytes.Read(0, wanted);
  switch (KindOf(head)) {
    case Kind::kNone:
      return {};
    case Kind::kOther:
      return Problem(ArchiveProblem::kOtherKind);
    case Kind::kSplitZip:
      return Problem(ArchiveProblem::kSplit);
    case Kind::kZip:
      break;
  }
  if (head.size() < wanted) return Problem(ArchiveProblem::kDamaged);
  return ReadZip(bytes);
}

std::string_view MemberName(DescriptionMember member) {
  switch (member) {
    case DescriptionMember::kNone:
      return "";
    case DescriptionMember::kFileIdDiz:
      return "FILE_ID.DIZ";
    case DescriptionMember::kDescSdi:
      return "DESC.SDI";
  }
  return "";
}

std::string ProblemText(const ArchiveDescription& description) {
  const std::string member(MemberName(description.member));
  switch (description.problem) {
    case ArchiveProblem::kNone:
      return "";
    case ArchiveProblem::kOtherKind:
      return "an archive of a kind not read";
    case ArchiveProblem::kDamaged:
      return "a damaged archive";
    case ArchiveProblem::kSplit:
      return "a split archive";
    case ArchiveProblem::kZip64:
      return "a ZIP64 archive";
    case ArchiveProblem::kDirectoryTooLarge:
      return "an archive of too many files";
    case ArchiveProblem::kEncrypted:
      return member + " encrypted";
    case ArchiveProblem::kMethod:
      return member + " packed by a method not read";
    case ArchiveProblem::kTooLarge:
      return member + " too large";
    case ArchiveProblem::kNoWords:
      return member + " empty";
  }
  return "";
}

}  // namespace corvenda
