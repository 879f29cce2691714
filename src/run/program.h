// The program's main routine: the command tail, the trimming run over the
// areas named in FLSEARCH.CTL, the usage screen and problem reporting.
#pragma once

#include <string_view>

namespace corvenda {

class FileSystem;
class Keyboard;
class PcServices;
class OutputStream;
class StopRequest;

// The host services a run works through.
struct Host {
  FileSystem& files;
  PcServices& pc;
  Keyboard& keyboard;
  // Looked at between areas: once set, the run ends before the next area.
  StopRequest& stop;
  // Standard output as a stream: where the reports of --check and --diff
  // go when it is no screen.
  OutputStream& standard_output;
  // Standard error: the diagnostics that standard output does not take.
  OutputStream& standard_error;
  // The screen drawn on standard error when it is a terminal: the problem
  // report and the refusal of an option there, as standard output's
  // screen would show them.
  PcServices& error_screen;
};

// Exit status of a run that completed or showed the usage screen on request.
inline constexpr int kExitSuccess = 0;
// Exit status after a problem report or a fatal notice.
inline constexpr int kExitFailure = 1;
// --check and --diff: some listing would change.
inline constexpr int kExitWouldChange = 1;
// --check and --diff after a problem report or a fatal notice, and every
// run whose options are refused.
inline constexpr int kExitTrouble = 2;
// A run that a stop request ended early exits with this plus the signal
// number, as a shell reports a program that a signal ended.
inline constexpr int kExitStoppedBase = 128;

// Runs the program once on a command tail (the arguments joined by single
// spaces, as DOS passes them) and gives its exit status.
int RunProgram(std::string_view command_tail, Host& host);

}  // namespace corvenda
