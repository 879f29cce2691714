/*
 * Splits the wide command line into arguments, then converts and joins those after the first.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "host/command_line.h"
#include "host/cp437_win32.h"

namespace corvenda {

std::string HostCommandTail(int, char**) {
  int count = 0;
  // The argument array is one block that LocalFree must release; null means the split failed.
  std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::string tail;
  if (!arguments) return tail;
  for (int i = 1; i < count; ++i) {
    if (i > 1) tail.push_back(' ');
    tail += Cp437FromWide(arguments.get()[i], '_');
  }
  return tail;
}

}  // namespace corvenda
