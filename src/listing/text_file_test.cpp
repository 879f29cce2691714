#include "listing/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "files/memory_input_testing.h"
#include "listing/text_file_testing.h"

namespace corvenda {
namespace {

using namespace std::string_literals;

// Never ends: the same byte over and over.
class EndlessInput : public InputFile {
 public:
  explicit EndlessInput(std::size_t* handed_out) : handed_out_(handed_out) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    std::memset(buffer, 'x', size);
    *handed_out_ += size;
    return size;
  }
  void Rewind() override {}
  std::uint64_t Size() override { return std::numeric_limits<std::uint64_t>::max(); }
  std::size_t ReadAt(std::uint64_t, char* buffer, std::size_t size) override {
    return Read(buffer, size);
  }

 private:
  std::size_t* handed_out_;
};

struct Recorded {
  std::vector<std::string> writes;
  bool committed = false;
};

class RecordingStore : public StoredFile {
 public:
  explicit RecordingStore(Recorded& record) : record_(record) {}
  void Write(std::string_view bytes) override { record_.writes.emplace_back(bytes); }
  void Commit() override { record_.committed = true; }

 private:
  Recorded& record_;
};

// Every line the reader gives, asking AtEnd twice between lines to show that
// it takes nothing; reading past the end must then fail.
std::vector<std::string> ReadAll(const std::string& bytes, std::size_t chunk) {
  TextFileReader reader(std::make_unique<MemoryInput>(bytes, chunk));
  std::vector<std::string> lines;
  while (!reader.AtEnd() && !reader.AtEnd()) lines.emplace_back(reader.ReadLine().Bytes());
  EXPECT_EQ(FailureOf([&] { reader.ReadLine(); }), FailureKind::kInputPastEnd);
  return lines;
}

constexpr std::size_t kChunkSizes[] = {1, 2, 3, 7, TextFileReader::kBufferSize};

TEST(TextFileReaderTest, SplitsLinesByTheLineFormat) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\032abc\r\n", {}},
      {"a\rb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"\r\r\n", {"", ""}},
      {"a\r\n\rb", {"a", "", "b"}},
      // No CR in the content: LF ends each line, NULs are still dropped,
      // and a CR after the Ctrl-Z is not content.
      {"a\nb\nc\n", {"a", "b", "c"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"a\0\nb\0"s, {"a", "b"}},
      {"a\nb\032\r\nc"s, {"a", "b"}},
      // One CR anywhere, the last byte even: LF is a byte of the line.
      {"a\nb\nc\r", {"a\nb\nc"}},
      {"a\nb\r\nc\n", {"a\nb", "c\n"}},
      // LF CR inside a line stays; the next CR ends the line.
      {"a\n\rb\rc", {"a\n\rb", "c"}},
      {"\n\r", {"\n\r"}},
      {"a\n\r\r\nb", {"a\n\r", "b"}},
      {"a\n\r\n\rb", {"a\n\r\n\rb"}},
      // The LF that a line end takes is not in any line, so the CR after it
      // ends the next (empty) line.
      {"\r\n\r", {"", ""}},
      {"a\r\n\rb", {"a", "", "b"}},
      {"a\0b\0\r\0\nc"s, {"ab", "c"}},
      {"a\n\0\rb"s, {"a\n\rb"}},
      {"\0\0"s, {}},
      {"a\r\n\0"s, {"a"}},
      {"a\r\n\0\0"s, {"a"}},
      {"a\0\0\0"s, {"a"}},
      // A NUL before a line end is not padding: the line is there, empty.
      {"\0\r\n"s, {""}},
      {"a\r\n\0\032b"s, {"a"}},
      {"a\r\0\0b"s, {"a", "b"}},
      {"a\r\nb\032c\r\nd", {"a", "b"}},
      {"a\r\n\032", {"a"}},
      {"a\032\r\n", {"a"}},
      {"a\r\032\n", {"a"}},
      {"\t\x1B\x7F\xE1\xFF\x01", {"\t\x1B\x7F\xE1\xFF\x01"}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : kChunkSizes) {
      EXPECT_EQ(ReadAll(c.bytes, chunk), c.lines)
          << testing::PrintToString(c.bytes) << " in chunks of " << chunk;
    }
  }
}

// Random files of the bytes that matter, read in random pieces, against the
// format as it is stated.
TEST(TextFileReaderTest, ReadsAsTheStatedFormatReads) {
  std::mt19937 random(437);
  const std::string alphabet("\r\n\0\x1a ab", 7);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 40, 'x');
    for (char& byte : bytes) byte = alphabet[random() % alphabet.size()];
    const ReferenceLines expected = ReadReferenceLines(bytes);
    TextFileReader reader(std::make_unique<MemoryInput>(bytes, 1 + random() % 5));
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine().Bytes());
    ASSERT_EQ(lines, expected.lines) << round;
  }
}

TEST(TextFileReaderTest, LinesUpToTheTextLimit) {
  const std::string longest(Text::kMaxLength, 'x');
  for (std::size_t chunk : {std::size_t{1000}, TextFileReader::kBufferSize}) {
    EXPECT_EQ(ReadAll(longest + "\r\nb", chunk), (std::vector<std::string>{longest, "b"}));
    EXPECT_EQ(ReadAll(longest, chunk), std::vector<std::string>{longest});
    // Dropped bytes do not count.
    EXPECT_EQ(ReadAll("\0"s + longest + "\0\r"s, chunk), std::vector<std::string>{longest});
    for (const std::string& bytes :
         {longest + "x", longest + "x\r\n", "a\r\n" + longest + "\n\r"}) {
      TextFileReader reader(std::make_unique<MemoryInput>(bytes, chunk));
      if (bytes.starts_with("a")) reader.ReadLine();
      EXPECT_EQ(FailureOf([&] { reader.ReadLine(); }), FailureKind::kStringTooLong);
    }
  }
}

TEST(TextFileReaderTest, OverlongLineFailsWithoutReadingTheWholeFile) {
  std::size_t handed_out = 0;
  TextFileReader reader(std::make_unique<EndlessInput>(&handed_out));
  EXPECT_EQ(FailureOf([&] { reader.ReadLine(); }), FailureKind::kStringTooLong);
  EXPECT_LE(handed_out, Text::kMaxLength + TextFileReader::kBufferSize);
}

TEST(TextFileReaderTest, ReadsNothingAfterCtrlZ) {
  const std::string bytes = "ab\r\n\032" + std::string(1000, 'b');
  auto input = std::make_unique<MemoryInput>(bytes, 4);
  const MemoryInput& file = *input;
  TextFileReader reader(std::move(input));
  EXPECT_EQ(reader.ReadLine(), Text("ab"));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(file.handed_out(), 8u) << "the Ctrl-Z was in the second read";
}

TEST(TextFileWriterTest, EndsEveryLineWithCrLf) {
  Recorded record;
  TextFileWriter writer(std::make_unique<RecordingStore>(record));
  for (const char* line : {"a", "", "b\n\rc", " "}) writer.WriteLine(Text(line));
  EXPECT_FALSE(record.committed);
  writer.Close();
  EXPECT_TRUE(record.committed);
  EXPECT_EQ(record.writes, std::vector<std::string>{"a\r\n\r\nb\n\rc\r\n \r\n"});
}

TEST(TextFileWriterTest, EndsTheLinesOfAFileOfLfLineEndsWithLf) {
  Recorded record;
  TextFileWriter writer(std::make_unique<RecordingStore>(record), LineEnds::kLf);
  for (const char* line : {"a", "", "b"}) writer.WriteLine(Text(line));
  writer.Close();
  EXPECT_EQ(record.writes, std::vector<std::string>{"a\n\nb\n"});
}

// A file whose first block holds neither a CR nor a Ctrl-Z is looked at to
// its first CR, and read again from its start; one that is too long for a
// line ends the look without reading on.
TEST(TextFileReaderTest, DecidesTheLineEndsFromTheWholeContent) {
  const std::string nuls(100000, '\0');
  struct Case {
    std::string bytes;
    LineEnds ends;
    std::string first_line;
  } cases[] = {
      {"a\nb" + nuls + "\r\n", LineEnds::kCrLf, "a\nb"},
      {"a\nb\n" + nuls + "\n\x1A\r", LineEnds::kLf, "a"},
      {"a\nb", LineEnds::kLf, "a"},
      {"a\n" + std::string(40000, 'x') + "\n\r", LineEnds::kLf, "a"},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {std::size_t{7}, TextFileReader::kBufferSize}) {
      TextFileReader reader(std::make_unique<MemoryInput>(c.bytes, chunk));
      EXPECT_EQ(reader.ReadLine(), Text(c.first_line)) << c.bytes.size() << " in chunks of " << chunk;
      EXPECT_EQ(reader.line_ends(), c.ends);
    }
  }
  // A read failure ends the look: what cannot be read holds no CR.
  auto failing = std::make_unique<MemoryInput>("a\nb\n" + nuls + "\r\n", 7);
  failing->FailAt(90000, FailureKind::kDeviceIoError);
  TextFileReader reader(std::move(failing));
  EXPECT_EQ(reader.ReadLine(), Text("a"));
  EXPECT_EQ(reader.ReadLine(), Text("b"));
  EXPECT_EQ(FailureOf([&] { reader.ReadLine(); }), FailureKind::kDeviceIoError);
}

}  // namespace
}  // namespace corvenda

namespace corvenda {
namespace {

// Which lines a writer would give back exactly as they stand, and where
// each ends, whatever the read sizes.
TEST(TextFileReaderTest, TellsWhichLinesStandAsTheyAreWrittenBack) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<bool> exact;
    std::vector<std::uint64_t> ends;
    bool nothing_after;
  } cases[] = {
      {"CR LF lines", "ab\r\ncd\r\n", {true, true}, {4, 8}, true},
      {"an empty line", "\r\n\r\n", {true, true}, {2, 4}, true},
      {"LF CR inside a line", "a\n\rb\r\n", {true}, {6}, true},
      {"a CR alone", "ab\rcd\r\n", {false, true}, {3, 7}, true},
      {"a CR at the end", "ab\r", {false}, {3}, true},
      {"no line end at the end", "ab\r\ncd", {true, false}, {4, 6}, true},
      {"a NUL inside", "a\0b\r\ncd\r\n"s, {false, true}, {5, 9}, true},
      {"a NUL between CR and LF", "ab\r\0\ncd\r\n"s, {false, true}, {5, 9}, true},
      {"a NUL before a line", "ab\r\n\0cd\r\n"s, {true, false}, {4, 9}, true},
      {"NULs after the last line", "ab\r\n\0\0"s, {true}, {4}, false},
      {"a Ctrl-Z after the last line", "ab\r\n\x1A", {true}, {4}, false},
      {"a Ctrl-Z ending a line", "ab\r\ncd\x1Arest", {true, false}, {4, 6}, false},
      {"LF lines", "ab\ncd\n", {true, true}, {3, 6}, true},
      {"LF lines, the last without its end", "ab\ncd", {true, false}, {3, 5}, true},
      {"LF lines, a NUL inside", "a\0b\ncd\n"s, {false, true}, {4, 7}, true},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {1u, 2u, 3u, 64u}) {
      TextFileReader reader(std::make_unique<MemoryInput>(c.bytes, chunk));
      std::vector<bool> exact;
      std::vector<std::uint64_t> ends;
      do {
        reader.ReadLine();
        exact.push_back(reader.LastLineExact());
        ends.push_back(reader.line_end());
      } while (!reader.AtEnd());
      EXPECT_EQ(exact, c.exact) << c.what << ", chunk " << chunk;
      EXPECT_EQ(ends, c.ends) << c.what << ", chunk " << chunk;
      EXPECT_EQ(reader.NothingAfterLastLine(), c.nothing_after) << c.what << ", chunk " << chunk;
    }
  }
}

TEST(TextFileReaderTest, KeepsTheFilesBytesForWhoAsks) {
  const std::string bytes = "ab\r\n\0cd\r\n\x1A" "after the end"s;
  std::string raw;
  TextFileReader reader(std::make_unique<MemoryInput>(bytes, 3));
  reader.KeepRawBytes(&raw);
  do reader.ReadLine();
  while (!reader.AtEnd());
  reader.ReadRest();
  EXPECT_EQ(raw, bytes);
}

}  // namespace
}  // namespace corvenda
