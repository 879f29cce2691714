// What the Windows host code shares: handles that close
// themselves, and the thread's last error as a failure of the run.
#pragma once

#include <windows.h>

#include <utility>

#include "base/source_location.h"
#include "host/host_error.h"

namespace corvenda {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ~UniqueHandle() { Close(); }

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

  // False, with the last error set, when closing failed; the handle is gone
  // either way.
  bool Close() {
    if (!valid()) return true;
    return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

inline int LastError() {
  return static_cast<int>(GetLastError());
}

[[noreturn]] inline void FailWithLastError(
    const SourceLocation& where = SourceLocation::current()) {
  FailWithHostError(LastError(), where);
}

}  // namespace corvenda
