// For tests and fuzzers: the line format as it is stated, byte by byte, to
// hold the reader against. NULs are dropped, Ctrl-Z ends the content, a CR
// ends a line and takes an LF after it along, unless the line's last byte
// is an LF, when the CR belongs to the line; the last line needs no end.
// Content without a single CR but with an LF has its lines ended by LF
// instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace corvenda {

struct ReferenceLines {
  std::vector<std::string> lines;
  // Reading stopped at a line over the limit of a text.
  bool too_long = false;
  // The lines are ended by LF, not by CR.
  bool ended_by_lf = false;
};

inline ReferenceLines ReadReferenceLines(std::string_view bytes) {
  std::string content;
  for (const char byte : bytes) {
    if (byte == 26) break;
    if (byte != 0) content.push_back(byte);
  }
  const bool ended_by_lf =
      content.find('\r') == std::string::npos && content.find('\n') != std::string::npos;
  ReferenceLines read;
  read.ended_by_lf = ended_by_lf;
  std::string line;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (ended_by_lf && content[i] == '\n') {
      read.lines.push_back(line);
      line.clear();
    } else if (!ended_by_lf && content[i] == '\r' && !(!line.empty() && line.back() == '\n')) {
      read.lines.push_back(line);
      line.clear();
      if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
    } else {
      line.push_back(content[i]);
    }
    if (line.size() > static_cast<std::size_t>(Text::kMaxLength)) {
      read.too_long = true;
      return read;
    }
  }
  if (!line.empty()) read.lines.push_back(line);
  return read;
}

}  // namespace corvenda
