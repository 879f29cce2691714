// For tests and fuzzers: a file whose bytes are in memory, handed out in
// pieces of chosen sizes so that a reader's block boundaries fall anywhere,
// and that can fail part way, as a disk that stops answering does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "files/files.h"

namespace corvenda {

class MemoryInput final : public InputFile {
 public:
  // Each read takes as much as it asks for.
  explicit MemoryInput(std::string bytes)
      : MemoryInput(std::move(bytes), std::numeric_limits<std::size_t>::max()) {}
  // Each read takes at most `piece` bytes (one or more).
  MemoryInput(std::string bytes, std::size_t piece)
      : MemoryInput(std::move(bytes), std::vector<std::size_t>{piece}) {}
  // The reads take at most these sizes in turn, over and over; a rewind
  // goes on with the next size.
  MemoryInput(std::string bytes, std::vector<std::size_t> pieces)
      : bytes_(std::move(bytes)), pieces_(std::move(pieces)) {}

  // The read that would pass `offset` stops there, and every read from it
  // fails with `kind`, after a rewind too. An offset past the end never
  // comes.
  MemoryInput& FailAt(std::size_t offset, FailureKind kind) {
    fail_at_ = offset;
    failure_ = kind;
    return *this;
  }

  std::size_t Read(char* buffer, std::size_t size) override {
    if (fail_at_ && at_ == *fail_at_) Fail(failure_);
    std::size_t count = std::min({size, pieces_[turn_++ % pieces_.size()], bytes_.size() - at_});
    if (fail_at_ && at_ < *fail_at_) count = std::min(count, *fail_at_ - at_);
    std::memcpy(buffer, bytes_.data() + at_, count);
    at_ += count;
    handed_out_ += count;
    return count;
  }
  void Rewind() override { at_ = 0; }

  // The bytes all reads have taken, those read again after a rewind too.
  std::size_t handed_out() const { return handed_out_; }

 private:
  std::string bytes_;
  std::vector<std::size_t> pieces_;
  std::size_t turn_ = 0;
  std::size_t at_ = 0;
  std::size_t handed_out_ = 0;
  std::optional<std::size_t> fail_at_;
  FailureKind failure_ = FailureKind::kDeviceIoError;
};

}  // namespace corvenda
