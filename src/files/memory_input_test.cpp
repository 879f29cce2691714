// The in-memory file that the reader's and the run's tests and the line
// reader's fuzzer read from: a fake that handed out other pieces than it
// was asked for, or failed elsewhere, would leave their block boundaries
// and failure cases untried without a word.
#include "files/memory_input_testing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"

namespace corvenda {
namespace {

// The size of each read asking for `ask` bytes until the end or a
// failure, and the failure if there is one.
struct Reads {
  std::vector<std::size_t> sizes;
  std::optional<FailureKind> failure;
  friend bool operator==(const Reads&, const Reads&) = default;
};

Reads ReadUntilTheEnd(MemoryInput& input, std::size_t ask, std::string* bytes = nullptr) {
  Reads reads;
  std::vector<char> buffer(ask);
  reads.failure = FailureOf([&] {
    while (std::size_t count = input.Read(buffer.data(), ask)) {
      reads.sizes.push_back(count);
      if (bytes) bytes->append(buffer.data(), count);
    }
  });
  return reads;
}

TEST(MemoryInputTest, HandsOutItsBytesInThePiecesItIsGiven) {
  const std::string bytes = "0123456789";
  struct Case {
    const char* what;
    MemoryInput input;
    std::size_t ask;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"as much as asked", MemoryInput(bytes), 4, {4, 4, 2}},
      {"one piece size", MemoryInput(bytes, 3), 4, {3, 3, 3, 1}},
      {"a piece larger than asked", MemoryInput(bytes, 100), 6, {6, 4}},
      {"sizes in turn", MemoryInput(bytes, std::vector<std::size_t>{1, 4}), 10, {1, 4, 1, 4}},
  };
  for (Case& c : cases) {
    std::string read;
    EXPECT_EQ(ReadUntilTheEnd(c.input, c.ask, &read), (Reads{c.sizes, std::nullopt})) << c.what;
    EXPECT_EQ(read, bytes) << c.what;
    EXPECT_EQ(c.input.handed_out(), bytes.size()) << c.what;
  }
}

TEST(MemoryInputTest, FailsWhereItIsToldAndStopsTheReadBeforeThere) {
  const std::string bytes = "0123456789";
  struct Case {
    std::size_t fail_at;
    std::vector<std::size_t> sizes;
    std::optional<FailureKind> failure;
  } cases[] = {
      {0, {}, FailureKind::kDiskMediaError},
      {5, {4, 1}, FailureKind::kDiskMediaError},
      {8, {4, 4}, FailureKind::kDiskMediaError},
      {10, {4, 4, 2}, FailureKind::kDiskMediaError},
      {11, {4, 4, 2}, std::nullopt},
  };
  for (const Case& c : cases) {
    MemoryInput input(bytes);
    input.FailAt(c.fail_at, FailureKind::kDiskMediaError);
    EXPECT_EQ(ReadUntilTheEnd(input, 4), (Reads{c.sizes, c.failure})) << c.fail_at;
    // A file read again fails at the same place.
    input.Rewind();
    EXPECT_EQ(ReadUntilTheEnd(input, 4), (Reads{c.sizes, c.failure})) << c.fail_at << ", again";
  }
}

TEST(MemoryInputTest, ARewindReadsFromTheFirstByteAndCountsTheBytesAgain) {
  MemoryInput input("abcdef", 4);
  char buffer[8];
  ASSERT_EQ(input.Read(buffer, sizeof buffer), 4u);
  input.Rewind();
  std::string read;
  EXPECT_EQ(ReadUntilTheEnd(input, 8, &read), (Reads{{4, 2}, std::nullopt}));
  EXPECT_EQ(read, "abcdef");
  EXPECT_EQ(input.handed_out(), 10u);
}

// A read at an offset never stops short of its failure: it fails when the
// bytes it asks for reach it, and counts as a read either way.
TEST(MemoryInputTest, AReadAtAnOffsetFailsWhenItReachesTheFailureAndIsCounted) {
  struct Case {
    std::size_t offset, size;
    std::optional<FailureKind> failure;
  } cases[] = {
      {0, 5, std::nullopt}, {0, 6, FailureKind::kDiskMediaError}, {5, 1, FailureKind::kDiskMediaError},
      {5, 0, FailureKind::kDiskMediaError}, {6, 4, std::nullopt}, {4, 2, FailureKind::kDiskMediaError},
  };
  MemoryInput input("0123456789", 2);
  input.FailAt(5, FailureKind::kDiskMediaError);
  int reads = 0;
  for (const Case& c : cases) {
    char buffer[16];
    EXPECT_EQ(FailureOf([&] { input.ReadAt(c.offset, buffer, c.size); }), c.failure)
        << c.offset << ", " << c.size;
    EXPECT_EQ(input.reads(), ++reads);
  }
  char byte;
  input.Read(&byte, 1);
  EXPECT_EQ(input.reads(), ++reads);
}

}  // namespace
}  // namespace corvenda
