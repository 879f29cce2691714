// The program's one failure mechanism.
//
// A failing step throws a Failure and never continues. The run driver catches
// it in exactly one place and hands it to problem reporting. Failure is
// deliberately not derived from std::exception, so a handler written for
// library errors cannot swallow it on the way up.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/source_location.h"

namespace corvenda {

enum class FailureKind : std::uint8_t {
  kOutOfStringSpace,     // memory for text exhausted
  kStringTooLong,        // a text would grow beyond its limit
  kOverflow,             // a number outside the range of its conversion
  kIllegalFunctionCall,  // an argument outside what an operation accepts
  kFileNotFound,
  kPathNotFound,
  kBadFileName,
  kInputPastEnd,         // reading a file that has nothing left to read
  kTooManyFiles,
  kPathFileAccessError,  // access refused by the file system
  kPermissionDenied,     // a write-protected store, or a conflicting share or lock
  kDeviceUnavailable,
  kDiskNotReady,
  kDiskFull,
  kDiskMediaError,
  kDeviceFault,
  kDeviceIoError,
  kInterrupted,          // the run was asked to stop (a termination signal)
};

// The message a fatal notice shows for this kind of failure.
std::string_view FailureText(FailureKind kind);

class Failure {
 public:
  Failure(FailureKind kind, std::uint32_t position) : kind_(kind), position_(position) {}

  FailureKind kind() const { return kind_; }
  // Identifies the failing step: the high half names the source file, the
  // low half the line. Stable for a given build.
  std::uint32_t position() const { return position_; }

 private:
  FailureKind kind_;
  std::uint32_t position_;
};

// Code position of a step, derived from where in the source it stands.
std::uint32_t CodePosition(const SourceLocation& where);

[[noreturn]] void Fail(FailureKind kind, const SourceLocation& where = SourceLocation::current());

}  // namespace corvenda
