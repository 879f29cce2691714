// The line format shared by the control file and the area listings.
//
// A line ends at CR, which takes a directly following LF with it. An LF is an
// ordinary byte, and so is a CR directly after such an LF (the pair LF CR
// stays inside a line). NUL bytes are dropped, Ctrl-Z ends the content, and
// the last line needs no line end. Written lines end in CR LF.
//
// A file with no CR in its content has its lines ended by LF instead
// (run/line_ends.h), and is written back with LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_scan.h"
#include "base/text.h"
#include "files/files.h"
#include "listing/line_ends.h"

namespace corvenda {

// Where the line from byte `start` of `bytes` ends when it stands there
// exactly as a writer writes it, so that a reader gives it back as it
// stands: its bytes, with no NUL, Ctrl-Z or CR among them and no LF last,
// then CR LF. Gives the end of its bytes, where its CR LF stands;
// `bytes.size()` when the line is not over by the end of `bytes` (the
// bytes that follow tell how it ends); kNotPlain for any other line.
// `stops` marks the control bytes of `bytes` (those below Ctrl-Z + 1).
//
// Asked for every line of a listing: a plain number, since an optional
// comes back through memory, byte by byte, and stalls the load of it.
inline constexpr std::size_t kNotPlain = std::string_view::npos;
inline std::size_t PlainLineEnd(std::string_view bytes, const ByteMask& stops, std::size_t start) {
  // A control byte that stops nothing (a TAB, an LF) is an ordinary byte.
  for (std::size_t at = start;; ++at) {
    at = stops.NextSet(at, bytes.size());
    if (at == bytes.size()) return at;
    if (bytes[at] == '\0' || bytes[at] == '\x1A') return kNotPlain;
    if (bytes[at] != '\r') continue;
    if (at + 1 == bytes.size()) return bytes.size();
    if (bytes[at + 1] != '\n') return kNotPlain;
    if (at > start && bytes[at - 1] == '\n') return kNotPlain;
    return at;
  }
}

// The room a line read may keep beyond its bytes: a text used again for a
// line a little longer or shorter than the one before keeps its buffer.
inline constexpr std::size_t kMostSpareLineBytes = 1024;

class TextFileReader {
 public:
  // Bytes fetched from the file per read; a line costs no read of its own.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // The line ends are decided from the file's content, which may take a
  // look ahead to its first CR and a rewind of the file.
  explicit TextFileReader(std::unique_ptr<InputFile> file);
  // A file whose line ends are known already, which is never rewound.
  TextFileReader(std::unique_ptr<InputFile> file, LineEnds ends);

  // True exactly when no further byte can be read: the file has no byte
  // left or its next byte is Ctrl-Z. Consumes nothing.
  //
  // A NUL is dropped wherever it stands, so it is never a byte a line could
  // be read from: a file whose rest is only NULs (up to its end or a Ctrl-Z)
  // is at its end. Otherwise NUL padding after the last line end would add
  // an empty line to every listing it follows.
  bool AtEnd();
  // The next line without its line end. Fails with kInputPastEnd when
  // AtEnd() is true and with kStringTooLong for a line over 32,767 bytes.
  // Memory stays bounded by one line and the buffer, however long the file.
  Text ReadLine();
  // The same into a text whose buffer is used again: a listing is read into
  // the same texts area after area.
  void ReadLine(Text& into);

  // True when the last line read stands in the file exactly as a writer
  // writes it back: its bytes, then its line end, with nothing dropped.
  bool LastLineExact() const { return last_line_exact_; }
  // How the file's lines end; decided once a line is read or AtEnd asked.
  LineEnds line_ends() const { return line_ends_.value_or(LineEnds::kCrLf); }
  // Once AtEnd() is true: whether the file held nothing after the last
  // line (no NUL, no Ctrl-Z and nothing behind one).
  bool NothingAfterLastLine();

  // From now on every byte fetched from the file is added to `raw` as well,
  // the bytes after a Ctrl-Z too once ReadRest is called.
  void KeepRawBytes(std::string* raw) { raw_ = raw; }
  void ReadRest();
  // The end of the last line read, its line end included, as an offset in
  // the file: the lines are the spans of the file between these ends.
  std::uint64_t line_end() const { return line_end_; }

 private:
  std::uint64_t Offset() const { return buffer_start_ + next_; }
  // The next content byte, left in place, or -1 at the end of the content.
  // NULs before it are dropped on the way.
  int Peek();
  bool Refill();
  // Decides the line ends from the first block read, reading on to the
  // first CR or Ctrl-Z, and from the start again, where that does not.
  void DecideLineEnds();
  // Adds the bytes from next_ up to the first line end byte, NUL or Ctrl-Z
  // (or the end of the buffer) to `line` and moves past them.
  void TakeOrdinaryBytes(std::string& line);
  // Handles the CR at next_; true when it ended the line.
  bool TakeCarriageReturn(std::string& line);

  std::unique_ptr<InputFile> file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  // The file's end or a Ctrl-Z was met: nothing more is ever read.
  bool content_over_ = false;
  bool ctrl_z_met_ = false;
  // The file offset of buffer_[0].
  std::uint64_t buffer_start_ = 0;
  std::uint64_t line_end_ = 0;
  bool last_line_exact_ = false;
  // The line read ended as a writer ends it: by CR LF, or by LF.
  bool line_ended_plainly_ = false;
  std::optional<LineEnds> line_ends_;
  std::string* raw_ = nullptr;
};

class TextFileWriter {
 public:
  // Bytes gathered before they go to the file; a line costs no write of its own.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit TextFileWriter(std::unique_ptr<StoredFile> file, LineEnds ends = LineEnds::kCrLf);

  // The line's bytes, then the line end.
  void WriteLine(const Text& line);
  // Bytes as they are, with no line end after them.
  void WriteBytes(std::string_view bytes);
  // Sends what is buffered and commits the new content. A writer destroyed
  // without Close leaves the file as the StoredFile's own destruction does.
  void Close();

 private:
  void Flush();

  std::unique_ptr<StoredFile> file_;
  std::string_view line_end_;
  std::string buffer_;
};

}  // namespace corvenda
