// For tests and fuzzers: ZIP archives written in memory, stored or
// deflated with zlib, with where each header stands, so that a test can
// damage any field of them. Written from the format's layout: local
// header and data of each member, the central directory, the end record.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvenda {

// The offsets of the fields within each record.
namespace zip {
// Offsets count from the first byte of the record's signature, so a test adds them to a position
// from ZipLayout: bytes[locals[1] + kLocalCrc] is the low CRC byte of the second member.
// kLocalHeader is the length of the fixed part, and the name begins there.
inline constexpr std::size_t kLocalFlags = 6, kLocalMethod = 8, kLocalCrc = 14,
                             kLocalPacked = 18, kLocalSize = 22, kLocalNameLength = 26,
                             kLocalExtraLength = 28, kLocalHeader = 30;
// The fields shared with the local header stand two bytes further on here, because a second
// version field comes before them: the CRC is at 16 instead of 14.
inline constexpr std::size_t kCentralFlags = 8, kCentralMethod = 10, kCentralCrc = 16,
                             kCentralPacked = 20, kCentralSize = 24, kCentralNameLength = 28,
                             kCentralExtraLength = 30, kCentralCommentLength = 32,
                             kCentralDisk = 34, kCentralLocal = 42, kCentralHeader = 46;
inline constexpr std::size_t kEndDisk = 4, kEndDirectoryDisk = 6, kEndCountHere = 8,
                             kEndCount = 10, kEndDirectorySize = 12, kEndDirectory = 16,
                             kEndCommentLength = 20, kEndRecord = 22;
}  // namespace zip

// Low byte first, as ZIP stores numbers; bits above the sixteenth are dropped, so 0x10005 is
// written as 05 00. Both bytes must already exist, since indexing does not grow the string.
inline void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

inline void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

// Goes from the highest byte down. The cast to unsigned char keeps a byte of 0x80 or more from
// being sign-extended over the bytes already gathered.
inline std::uint32_t Peek32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Raw deflate, as ZIP members hold it.
inline std::string Deflated(std::string_view bytes, int level = 9) {
  z_stream stream{};
  // The minus sign leaves out zlib's own header and checksum; 15 asks for a 32 KB window.
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // The bound covers the worst case for this stream's settings, so a single call with Z_FINISH has
  // room to complete.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  // The stream is read and released before the status is tested, so a failed deflate does not leak
  // zlib's state.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

inline std::uint32_t Crc32(std::string_view bytes) {
  return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0),
                                          reinterpret_cast<const Bytef*>(bytes.data()),
                                          static_cast<uInt>(bytes.size())));
}

struct ZipMember {
  std::string name;
  std::string bytes;
  bool deflated = true;
};

// The positions are offsets into `bytes`; locals[i] and centrals[i] belong to members[i].
struct ZipLayout {
  std::string bytes;
  // Where each member's local header and central header stand, in turn.
  std::vector<std::size_t> locals, centrals;
  std::size_t directory = 0;
  // Where the end record begins, not where the archive stops: the record and its comment still
  // follow.
  std::size_t end = 0;
};

// `comment` is the end record's.
inline ZipLayout WriteZip(const std::vector<ZipMember>& members, std::string_view comment = "") {
  ZipLayout zip;
  // Since records are only appended, out.size() is the offset at which the next one will stand.
  std::string& out = zip.bytes;
  // Kept for the second loop, whose central headers repeat the packed sizes, so that nothing is
  // deflated twice.
  std::vector<std::string> packed;
  for (const ZipMember& member : members) {
    packed.push_back(member.deflated ? Deflated(member.bytes) : member.bytes);
    zip.locals.push_back(out.size());
    // Fields not set below stay zero, among them the flags and the extra length, so the data
    // follows the name directly.
    std::string header(zip::kLocalHeader, '\0');
    header.replace(0, 4, "PK\x03\x04");
    Put16(header, 4, 20);
    Put16(header, zip::kLocalMethod, member.deflated ? 8 : 0);
    // The hour sits above the low eleven bits: 12 << 11 is 0x6000.
    Put16(header, 10, 0x6000);  // 12:00
    Put16(header, 12, 0x2C64);  // 1996-03-04
    // Taken over the plain bytes for both methods, as a reader checks it after unpacking.
    Put32(header, zip::kLocalCrc, Crc32(member.bytes));
    Put32(header, zip::kLocalPacked, static_cast<std::uint32_t>(packed.back().size()));
    Put32(header, zip::kLocalSize, static_cast<std::uint32_t>(member.bytes.size()));
    Put16(header, zip::kLocalNameLength, static_cast<std::uint32_t>(member.name.size()));
    out += header + member.name + packed.back();
  }
  zip.directory = out.size();
  for (std::size_t i = 0; i < members.size(); ++i) {
    const ZipMember& member = members[i];
    zip.centrals.push_back(out.size());
    std::string header(zip::kCentralHeader, '\0');
    header.replace(0, 4, "PK\x01\x02");
    Put16(header, 4, 20);
    Put16(header, 6, 20);
    Put16(header, zip::kCentralMethod, member.deflated ? 8 : 0);
    Put16(header, 12, 0x6000);
    Put16(header, 14, 0x2C64);
    Put32(header, zip::kCentralCrc, Crc32(member.bytes));
    Put32(header, zip::kCentralPacked, static_cast<std::uint32_t>(packed[i].size()));
    Put32(header, zip::kCentralSize, static_cast<std::uint32_t>(member.bytes.size()));
    Put16(header, zip::kCentralNameLength, static_cast<std::uint32_t>(member.name.size()));
    Put32(header, zip::kCentralLocal, static_cast<std::uint32_t>(zip.locals[i]));
    out += header + member.name;
  }
  zip.end = out.size();
  std::string end(zip::kEndRecord, '\0');
  end.replace(0, 4, "PK\x05\x06");
  Put16(end, zip::kEndCountHere, static_cast<std::uint32_t>(members.size()));
  Put16(end, zip::kEndCount, static_cast<std::uint32_t>(members.size()));
  // Works because zip.end was taken before the end record was appended. One stored member "a"
  // holding "hi" takes 30 + 1 + 2 = 33 bytes, so the directory starts at 33; its header takes 46 +
  // 1 = 47, so the end record starts at 80.
  Put32(end, zip::kEndDirectorySize, static_cast<std::uint32_t>(zip.end - zip.directory));
  Put32(end, zip::kEndDirectory, static_cast<std::uint32_t>(zip.directory));
  Put16(end, zip::kEndCommentLength, static_cast<std::uint32_t>(comment.size()));
  out += end;
  out += comment;
  return zip;
}

}  // namespace corvenda
