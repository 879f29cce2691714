#include <string>

#include "files/files.h"
#include "host/command_line.h"
#include "host/host_pc_services.h"
#include "host/host_process.h"
#include "host/keyboard.h"
#include "host/output_stream.h"
#include "host/stop_request.h"
#include "run/program.h"

int main(int argc, char** argv) {
  corvenda::PrepareHostProcess();
  // Whatever gets past the run (memory running out while the parts are put
  // together), the parts are taken apart on the way out, and the terminal
  // with them is put back as it was found.
  try {
    // DOS hands a program its arguments as one tail; join them the same way.
    const std::string tail = corvenda::HostCommandTail(argc, argv);
    auto files = corvenda::MakeHostFileSystem();
    auto pc = corvenda::MakeHostPcServices();
    auto keyboard = corvenda::MakeHostKeyboard();
    auto stop = corvenda::MakeHostStopRequest();
    auto standard_output = corvenda::MakeHostStandardOutput();
    auto standard_error = corvenda::MakeHostStandardError();
    auto error_screen = corvenda::MakeHostPcServices(corvenda::StandardStream::kError);
    corvenda::Host host{*files, *pc, *keyboard, *stop, *standard_output, *standard_error, *error_screen};
    return corvenda::RunProgram(tail, host);
  } catch (...) {
    return corvenda::kExitFailure;
  }
}
