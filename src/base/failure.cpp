/*
 * Turns a failing step into a thrown Failure and a kind into its message. Fail packs the kind
 * together with a 32-bit position that CodePosition computes from the caller's file name and line,
 * so a handler needs no strings to tell where the run stopped.
 */
#include "base/failure.h"

namespace corvenda {

std::string_view FailureText(FailureKind kind) {
  switch (kind) {
    case FailureKind::kOutOfStringSpace: return "Out of string space";
    case FailureKind::kStringTooLong: return "String too long";
    case FailureKind::kOverflow: return "Overflow";
    case FailureKind::kIllegalFunctionCall: return "Illegal function call";
    case FailureKind::kFileNotFound: return "File not found";
    case FailureKind::kPathNotFound: return "Path not found";
    case FailureKind::kBadFileName: return "Bad file name";
    case FailureKind::kInputPastEnd: return "Input past end of file";
    case FailureKind::kTooManyFiles: return "Too many files";
    case FailureKind::kPathFileAccessError: return "Path/File access error";
    case FailureKind::kPermissionDenied: return "Permission denied";
    case FailureKind::kDeviceUnavailable: return "Device unavailable";
    case FailureKind::kDiskNotReady: return "Disk not ready";
    case FailureKind::kDiskFull: return "Disk full";
    case FailureKind::kDiskMediaError: return "Disk-media error";
    case FailureKind::kDeviceFault: return "Device fault";
    case FailureKind::kDeviceIoError: return "Device I/O error";
    case FailureKind::kInterrupted: return "Interrupted";
  }
  // Reached only by a value outside the enumerators, since each of them has a case above; a new
  // kind without one would end up here.
  return "Unprintable error";
}

std::uint32_t CodePosition(const SourceLocation& where) {
  // The file's base name, hashed to 16 bits, keeps the value independent of
  // the directory the program was built in.
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  // FNV-1a over the base name; unsigned arithmetic wraps by design.
  std::uint32_t hash = 2166136261u;
  for (unsigned char byte : file) hash = (hash ^ byte) * 16777619u;
  // Folding the upper half into the lower lets all 32 hash bits affect the 16 kept.
  std::uint32_t segment = (hash ^ (hash >> 16)) & 0xFFFFu;
  return segment << 16 | (where.line() & 0xFFFFu);
}

void Fail(FailureKind kind, const SourceLocation& where) {
  throw Failure(kind, CodePosition(where));
}

}  // namespace corvenda
