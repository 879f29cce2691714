// For tests: a standard stream in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/output_stream.h"

namespace corvenda {

// For tests: a file, or a screen when `screen` is set.
class MemoryOutputStream final : public OutputStream {
 public:
  bool ShowsScreen() override { return screen; }
  bool SharesOutputScreen() override { return screen && shares_screen; }
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void Flush() override {}
  std::optional<FailureKind> WriteFailure() override { return failure; }

  const std::string& bytes() const { return bytes_; }
  bool screen = false;
  // Standard error: whether it is the terminal standard output shows.
  bool shares_screen = false;
  // What a write is to have failed with.
  std::optional<FailureKind> failure;

 private:
  std::string bytes_;
};

}  // namespace corvenda
