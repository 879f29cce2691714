// What the program makes sure of in its own process before it opens a file.
#pragma once

namespace corvenda {

// Puts the null device on each of standard input, output and error that
// the program was started without: otherwise the next file opened would
// take that number, and console output meant for a closed standard output
// could land in a listing. Ignores SIGXFSZ, so that a file-size limit makes
// a write fail like a full disk (reported, the listing left whole, nothing
// left behind) instead of killing the program part way.
void PrepareHostProcess();

}  // namespace corvenda
