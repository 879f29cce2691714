// The POSIX stop request's signals, for a wait that a stop must end.
#pragma once

namespace corvenda {

// Waits until `fd` has input (or its end, or an error) to read, or until a
// stop is requested while a host stop request lives; a stop requested
// before the call ends it at once. True for input. SIGTERM and SIGHUP are
// held back except inside the wait itself, so none can slip in between the
// look at the request and the wait.
bool WaitForInputOrStop(int fd);

}  // namespace corvenda
