#include "listing/text_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "base/byte_scan.h"
#include "base/failure.h"

namespace corvenda {
namespace {

constexpr char kNul = 0;
constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr char kCtrlZ = 26;

// Running out of memory while a line is gathered is a failure of the run
// like any other.
template <typename Step>
auto GuardMemory(Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    Fail(FailureKind::kOutOfStringSpace);
  }
}

// Checked before the bytes are added, so an over-long line is refused
// without ever being held whole.
void Append(std::string& line, const char* bytes, std::size_t count) {
  if (line.size() + count > static_cast<std::size_t>(Text::kMaxLength)) {
    Fail(FailureKind::kStringTooLong);
  }
  line.append(bytes, count);
}

// The first `line_byte` (CR, or LF in a file of LF line ends), NUL or
// Ctrl-Z of [begin, end), or `end`: the bytes at which a line, or the
// content, may stop. The three are control bytes, and a listing holds few
// others (a TAB, an LF), so one test for all control bytes up to Ctrl-Z
// finds them, and a byte it stops at that is none of them is passed over.
const char* FindLineStop(const char* begin, const char* end, char line_byte) {
  for (const char* at = begin;; ++at) {
    at = FindBelow(at, end, kCtrlZ + 1);
    if (at == end || *at == line_byte || *at == kNul || *at == kCtrlZ) return at;
  }
}

char LineByte(LineEnds ends) { return ends == LineEnds::kCrLf ? kCarriageReturn : kLineFeed; }

}  // namespace

TextFileReader::TextFileReader(std::unique_ptr<InputFile> file)
    : file_(std::move(file)),
      buffer_(GuardMemory([] { return std::make_unique_for_overwrite<char[]>(kBufferSize); })) {}

TextFileReader::TextFileReader(std::unique_ptr<InputFile> file, LineEnds ends)
    : TextFileReader(std::move(file)) {
  line_ends_ = ends;
}

bool TextFileReader::AtEnd() {
  return Peek() < 0;
}

Text TextFileReader::ReadLine() {
  Text line;
  ReadLine(line);
  return line;
}

void TextFileReader::ReadLine(Text& into) {
  if (AtEnd()) Fail(FailureKind::kInputPastEnd);
  into = GuardMemory([this, &into] {
    std::string line = std::move(into).Release();
    line.clear();
    line_ended_plainly_ = false;
    const char line_byte = LineByte(line_ends());
    while (Peek() >= 0) {
      TakeOrdinaryBytes(line);
      if (next_ == filled_ || buffer_[next_] != line_byte) continue;
      if (line_byte == kLineFeed) {
        ++next_;
        line_ended_plainly_ = true;
        break;
      }
      if (TakeCarriageReturn(line)) break;
    }
    // A line that two reads brought grew past its size on the way; a
    // listing of long lines would keep up to half as much again.
    if (line.capacity() - line.size() > kMostSpareLineBytes) line.shrink_to_fit();
    const std::uint64_t start = line_end_;
    line_end_ = Offset();
    last_line_exact_ = line_ended_plainly_ &&
                       line_end_ - start == line.size() + LineEndBytes(line_ends()).size();
    return Text::Adopt(std::move(line));
  });
}

int TextFileReader::Peek() {
  while (!content_over_) {
    if (next_ == filled_ && !Refill()) break;
    const char* start = buffer_.get() + next_;
    const char* end = buffer_.get() + filled_;
    const char* first = std::find_if(start, end, [](char b) { return b != kNul; });
    next_ = static_cast<std::size_t>(first - buffer_.get());
    if (first == end) continue;
    if (*first == kCtrlZ) {
      content_over_ = true;
      ctrl_z_met_ = true;
      break;
    }
    return static_cast<unsigned char>(*first);
  }
  return -1;
}

bool TextFileReader::Refill() {
  buffer_start_ += filled_;
  next_ = 0;
  filled_ = file_->Read(buffer_.get(), kBufferSize);
  if (!line_ends_) DecideLineEnds();
  if (raw_) GuardMemory([this] { raw_->append(buffer_.get(), filled_); });
  if (filled_ == 0) content_over_ = true;
  return filled_ != 0;
}

// Most files decide in their first block; a part of the file that cannot
// be read holds no CR the reader could ever meet.
void TextFileReader::DecideLineEnds() {
  LineEndsLook look(static_cast<std::size_t>(Text::kMaxLength));
  look.Take(std::string_view(buffer_.get(), filled_));
  if (look.decided().has_value() || filled_ == 0) {
    line_ends_ = look.Final();
    return;
  }
  try {
    while (!look.decided()) {
      const std::size_t count = file_->Read(buffer_.get(), kBufferSize);
      if (count == 0) break;
      look.Take(std::string_view(buffer_.get(), count));
    }
  } catch (const Failure&) {
    // Met again where it stands, when the lines reach it.
  }
  line_ends_ = look.Final();
  file_->Rewind();
  filled_ = file_->Read(buffer_.get(), kBufferSize);
}

bool TextFileReader::NothingAfterLastLine() {
  return AtEnd() && !ctrl_z_met_ && Offset() == line_end_;
}

void TextFileReader::ReadRest() {
  while (Refill()) next_ = filled_;
}

void TextFileReader::TakeOrdinaryBytes(std::string& line) {
  const char* start = buffer_.get() + next_;
  const char* end = buffer_.get() + filled_;
  const char* stop = FindLineStop(start, end, LineByte(line_ends()));
  Append(line, start, static_cast<std::size_t>(stop - start));
  next_ += static_cast<std::size_t>(stop - start);
}

bool TextFileReader::TakeCarriageReturn(std::string& line) {
  ++next_;
  // An LF is only ever the last byte of a line when it is one of the line's
  // own bytes (an LF taken with a line end is not in any line), and a CR
  // right after such an LF belongs to the line too.
  if (!line.empty() && line.back() == kLineFeed) {
    Append(line, &kCarriageReturn, 1);
    return false;
  }
  if (Peek() == kLineFeed) {
    ++next_;
    line_ended_plainly_ = true;
  }
  return true;
}

TextFileWriter::TextFileWriter(std::unique_ptr<StoredFile> file, LineEnds ends)
    : file_(std::move(file)), line_end_(LineEndBytes(ends)) {
  GuardMemory([this] { buffer_.reserve(kBufferSize); });
}

void TextFileWriter::WriteLine(const Text& line) {
  if (!file_) Fail(FailureKind::kIllegalFunctionCall);
  // A whole line always fits in an empty buffer, so a line is never split
  // across two writes unless it has to be.
  if (buffer_.size() + static_cast<std::size_t>(line.Length()) + 2 > kBufferSize) Flush();
  buffer_.append(line.Bytes());
  buffer_.append(line_end_);
}

void TextFileWriter::WriteBytes(std::string_view bytes) {
  if (!file_) Fail(FailureKind::kIllegalFunctionCall);
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  buffer_.append(bytes);
}

void TextFileWriter::Close() {
  if (!file_) Fail(FailureKind::kIllegalFunctionCall);
  Flush();
  file_->Commit();
  file_.reset();
}

void TextFileWriter::Flush() {
  if (buffer_.empty()) return;
  file_->Write(buffer_);
  buffer_.clear();
}

}  // namespace corvenda
