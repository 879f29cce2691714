// How the lines of a text file end. A file with a CR anywhere in its
// content (the bytes before a Ctrl-Z) ends them with CR, which takes an LF
// after it along: the DOS way, which the program writes. A file without any
// CR but with an LF ends them with LF alone, as an editor on a Unix host
// saves it, and is written back the same way. A file of neither has no line
// ends of its own to keep, and gets the DOS ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace corvenda {

enum class LineEnds { kCrLf, kLf };

// What ends a written line.
constexpr std::string_view LineEndBytes(LineEnds ends) {
  return ends == LineEnds::kCrLf ? std::string_view("\r\n") : std::string_view("\n");
}

// Decides the line ends of a file from its bytes as they come, block after
// block: the first CR or Ctrl-Z decides, by whether it is a CR and whether
// an LF came before it. The look also ends at a line (by LF) too long for a
// text: reading fails there whichever way the file's lines end (in its
// first line when by CR), and an endless file is not read to its end.
class LineEndsLook {
 public:
  explicit LineEndsLook(std::size_t longest_line) : longest_line_(longest_line) {}

  void Take(std::string_view bytes) {
    if (decided_) return;
    const std::size_t stop = bytes.find_first_of("\r\x1A");
    for (const char byte : bytes.substr(0, stop)) {
      lf_met_ = lf_met_ || byte == '\n';
      run_ = byte == '\n' ? 0 : run_ + (byte != '\0' ? 1 : 0);
      if (run_ > longest_line_) return Decide(WithoutCr());
    }
    if (stop != std::string_view::npos) Decide(bytes[stop] == '\r' ? LineEnds::kCrLf : WithoutCr());
  }
  // Nothing while the bytes taken decide nothing.
  std::optional<LineEnds> decided() const {
    return decided_ ? std::optional<LineEnds>(ends_) : std::nullopt;
  }
  // At the file's end, or where nothing more of it can be read.
  LineEnds Final() const { return decided_ ? ends_ : WithoutCr(); }

 private:
  void Decide(LineEnds ends) {
    ends_ = ends;
    decided_ = true;
  }
  // The line ends of a file without a CR.
  LineEnds WithoutCr() const { return lf_met_ ? LineEnds::kLf : LineEnds::kCrLf; }

  std::size_t longest_line_;
  std::size_t run_ = 0;
  bool lf_met_ = false;
  bool decided_ = false;
  LineEnds ends_ = LineEnds::kCrLf;
};

}  // namespace corvenda
