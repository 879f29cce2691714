// The Windows console sinks on any handle, so that they can be tried on a
// pipe or on a console of a test's own instead of the real standard output.
#pragma once

#include <windows.h>

#include <memory>

#include "pc/console_sink.h"

namespace corvenda {

// A file or a pipe receives the console bytes exactly, with no line end
// translated. A console that does not take terminal sequences (before
// Windows 10) is given characters: the bytes in code page 437, whatever
// code page the console uses, with the ANSI sequences acted on through the
// console's text attribute and cursor, so that no ESC shows. A console that
// takes them draws the program's own screen instead (host_terminal_win32.h).
std::unique_ptr<ConsoleSink> MakeHandleSink(HANDLE out);

// Output that is UTF-8 already, shown as its characters whatever code page
// the console uses.
std::unique_ptr<ConsoleSink> MakeUtf8ConsoleSink(HANDLE console);

}  // namespace corvenda
