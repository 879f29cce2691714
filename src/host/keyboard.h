// The console's keyboard and device information, for the one place the
// program waits for a key: after a fatal notice.
#pragma once

#include <memory>

namespace corvenda {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when neither standard input nor standard output is redirected away
  // from the console.
  virtual bool ConsoleIsInteractive() = 0;
  // Pauses briefly, discards keys typed so far, then waits for one key
  // press without echo; a stop request (SIGTERM, SIGHUP) ends the wait as
  // well. The terminal's mode is put back afterwards.
  virtual void WaitForKey() = 0;
};

std::unique_ptr<Keyboard> MakeHostKeyboard();

}  // namespace corvenda
