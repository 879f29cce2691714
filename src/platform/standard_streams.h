// The three standard streams, made safe to rely on before anything opens a
// file.
#pragma once

namespace corvenda {

// Puts the null device on each of standard input, output and error that
// the program was started without. Otherwise the next file opened would
// take that number, and console output meant for a closed standard output
// could land in a listing.
void OpenMissingStandardStreams();

}  // namespace corvenda
