// A Windows console as the terminal that the renderer draws on, on any
// handle, so that it can be tried on a console or a pipe of a test's own.
#pragma once

#include <windows.h>

#include <memory>

#include "host/host_terminal.h"
#include "pc/screen_geometry.h"

namespace corvenda {

// The console's window, the part of its buffer that shows, and the cursor
// in the window's coordinates, kept inside it.
ScreenSize WindowSize(const CONSOLE_SCREEN_BUFFER_INFO& info);
ScreenPoint CursorInWindow(const CONSOLE_SCREEN_BUFFER_INFO& info);

// The console with virtual-terminal processing switched on for as long as
// the terminal lives, and its mode and colours put back as they were found;
// nullptr when `console` is no console or the console refuses the mode.
std::unique_ptr<HostTerminal> OpenConsoleTerminal(HANDLE console);

// Whether the console acts on terminal sequences in its present mode rather
// than showing them as characters. It is tried with one that changes
// nothing where it is understood; where it shows instead, the cells it took
// and the cursor are put back.
bool ConsoleActsOnSequences(HANDLE console);

}  // namespace corvenda
