// The command tail the program is given, as DOS would hand it over: the
// arguments after the program's name, joined by single spaces, in code
// page 437.
#pragma once

#include <string>

namespace corvenda {

// On POSIX the arguments are taken as the bytes they are. On Windows they
// are read from the process's own wide command line, whatever the ANSI code
// page; a character that code page 437 lacks becomes "_".
std::string HostCommandTail(int argc, char** argv);

}  // namespace corvenda
