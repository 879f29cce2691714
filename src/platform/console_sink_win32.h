// The Windows console sinks on any handle, so that they can be tried on a
// pipe or on a console of a test's own instead of the real standard output.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/console_sink.h"

namespace corvenda {

// A file or a pipe receives the console bytes exactly, with no line end
// translated. A console is given characters: the bytes in code page 437,
// whatever code page the console uses, with virtual-terminal processing
// switched on for the ANSI sequences where the console offers it and put
// back as it was when the sink is destroyed; where the console lacks it,
// the sink acts on the sequences itself (see MakeLegacyConsoleSink).
// Standard output on a console that acts on terminal sequences has no sink:
// the program's own screen is drawn there instead (host_terminal_win32.h).
std::unique_ptr<ConsoleSink> MakeHandleSink(HANDLE out);

// A console that shows text only: colours through its text attribute and
// cursor moves through its cursor, so that no ESC shows.
std::unique_ptr<ConsoleSink> MakeLegacyConsoleSink(HANDLE console);

// Output that is UTF-8 already, shown as its characters whatever code page
// the console uses.
std::unique_ptr<ConsoleSink> MakeUtf8ConsoleSink(HANDLE console);

}  // namespace corvenda
