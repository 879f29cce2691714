// The line format shared by the control file and the area listings.
//
// A line ends at CR, which takes a directly following LF with it. An LF is an
// ordinary byte, and so is a CR directly after such an LF (the pair LF CR
// stays inside a line). NUL bytes are dropped, Ctrl-Z ends the content, and
// the last line needs no line end. Written lines end in CR LF.
#pragma once

#include <memory>
#include <string>

#include "base/text.h"
#include "platform/files.h"

namespace corvenda {

class TextFileReader {
 public:
  explicit TextFileReader(std::unique_ptr<InputFile> file);

  // True exactly when no further byte can be read: the file has no byte
  // left or its next byte is Ctrl-Z. Consumes nothing.
  bool AtEnd();
  // The next line without its line end. Fails with kInputPastEnd when
  // AtEnd() is true and with kStringTooLong for a line over 32,767 bytes.
  Text ReadLine();

 private:
  std::unique_ptr<InputFile> file_;
  // ...buffering state as the implementation needs
};

class TextFileWriter {
 public:
  explicit TextFileWriter(std::unique_ptr<StoredFile> file);

  // The line's bytes, then CR LF.
  void WriteLine(const Text& line);
  // Sends what is buffered and commits the new content.
  void Close();

 private:
  std::unique_ptr<StoredFile> file_;
};

}  // namespace corvenda
