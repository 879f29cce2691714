// The user's terminal, when standard output (or standard error) is one.
#pragma once

#include <memory>

#include "pc/console_sink.h"
#include "pc/screen_geometry.h"

namespace corvenda {

class HostTerminal {
 public:
  // Puts back the terminal's mode as it was found.
  virtual ~HostTerminal() = default;

  virtual ScreenSize size() const = 0;
  // Where the cursor was found; when the terminal did not say, the start of
  // its last row, the usual place of a shell's cursor.
  virtual ScreenPoint cursor() const = 0;
  // Whether the terminal takes UTF-8: on POSIX as the locale's character set
  // says; a Windows console, given the characters as UTF-16, always does.
  virtual bool utf8() const = 0;
  // The stream the terminal was opened on.
  virtual ConsoleSink& output() = 0;
};

enum class StandardStream { kOutput, kError };

// The terminal on standard output (or error), set up for the renderer for as
// long as it lives (on POSIX typed keys are no longer echoed; a Windows
// console acts on terminal sequences); nullptr when the stream is not a
// terminal, or is a console that does not act on terminal sequences.
std::unique_ptr<HostTerminal> OpenHostTerminal(StandardStream stream);

// Whether standard output shows the PC screen rather than taking its bytes:
// a terminal, or on Windows a console, whether it acts on terminal
// sequences or not.
bool StandardOutputShowsScreen();

// Whether standard error is a terminal (on Windows, a console).
bool StandardErrorIsTerminal();

// Whether standard error is the very terminal standard output is (on
// Windows, both are the process's console).
bool StandardStreamsShareTerminal();

}  // namespace corvenda
