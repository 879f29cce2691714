// Where the bytes handed to DOS console output end up besides the screen:
// the program's standard output, unchanged and in order, with nothing added,
// be it a terminal, a file or a pipe.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"

namespace corvenda {

class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  // May hold the bytes back until Flush.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Flush() = 0;
  // Why the bytes could not all be written, once a write failed; nothing
  // while every byte went out.
  virtual std::optional<FailureKind> WriteFailure() const { return std::nullopt; }
};

// Keeps every byte, for looking at afterwards.
class MemorySink final : public ConsoleSink {
 public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void Flush() override { ++flushes_; }

  const std::string& bytes() const { return bytes_; }
  int flushes() const { return flushes_; }

 private:
  std::string bytes_;
  int flushes_ = 0;
};

// The host's standard output. Output problems (a closed pipe, a full disk)
// are not the run's concern and are dropped without a word.
std::unique_ptr<ConsoleSink> MakeStandardOutputSink();
// Standard output for the report of --check and --diff: a reader that goes
// away ends the program there and then, as it ends diff(1), by SIGPIPE
// where the host has it.
std::unique_ptr<ConsoleSink> MakeReportSink();
// The host's standard error, alike.
std::unique_ptr<ConsoleSink> MakeStandardErrorSink();

}  // namespace corvenda
