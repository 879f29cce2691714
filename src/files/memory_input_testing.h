// For tests and fuzzers: a file whose bytes are in memory, handed out in
// pieces of chosen sizes so that a reader's block boundaries fall anywhere,
// and that can fail part way, as a disk that stops answering does. It
// counts the reads it is asked for, for a reader held to a number of them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
  // comes. A ReadAt whose bytes asked for reach `offset` fails, as a read
  // that meets the end there would: it never stops short but at the end.
  MemoryInput& FailAt(std::size_t offset, FailureKind kind) {
    fail_at_ = offset;
    failure_ = kind;
    return *this;
  }

  std::size_t Read(char* buffer, std::size_t size) override {
    ++reads_;
    if (fail_at_ && at_ == *fail_at_) Fail(failure_);
    std::size_t count = std::min({size, pieces_[turn_++ % pieces_.size()], bytes_.size() - at_});
    if (fail_at_ && at_ < *fail_at_) count = std::min(count, *fail_at_ - at_);
    std::memcpy(buffer, bytes_.data() + at_, count);
    at_ += count;
    handed_out_ += count;
    return count;
  }
  void Rewind() override { at_ = 0; }
  std::uint64_t Size() override { return bytes_.size(); }
  // Whole, whatever the pieces: only the end cuts it short.
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    ++reads_;
    if (fail_at_ && *fail_at_ >= offset && *fail_at_ - offset < std::max<std::size_t>(size, 1)) {
      Fail(failure_);
    }
    if (offset >= bytes_.size()) return 0;
    const std::size_t from = static_cast<std::size_t>(offset);
    const std::size_t count = std::min(size, bytes_.size() - from);
    std::memcpy(buffer, bytes_.data() + from, count);
    handed_out_ += count;
    return count;
  }

  // The bytes all reads have taken, those read again after a rewind too.
  std::size_t handed_out() const { return handed_out_; }
  // The reads asked for, of both kinds, those that failed or met the end
  // too.
  int reads() const { return reads_; }

 private:
  std::string bytes_;
  std::vector<std::size_t> pieces_;
  std::size_t turn_ = 0;
  std::size_t at_ = 0;
  std::size_t handed_out_ = 0;
  int reads_ = 0;
  std::optional<std::size_t> fail_at_;
  FailureKind failure_ = FailureKind::kDeviceIoError;
};

}  // namespace corvenda
