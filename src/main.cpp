#include <string>

#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/host_console.h"
#include "platform/host_process.h"
#include "platform/keyboard.h"
#include "platform/stop_request.h"
#include "run/run.h"

int main(int argc, char** argv) {
  corvenda::PrepareHostProcess();
  // DOS hands a program its arguments as one tail; join them the same way.
  const std::string tail = corvenda::HostCommandTail(argc, argv);
  auto files = corvenda::MakeHostFileSystem();
  auto pc = corvenda::MakeHostPcServices();
  auto keyboard = corvenda::MakeHostKeyboard();
  auto stop = corvenda::MakeHostStopRequest();
  corvenda::Host host{*files, *pc, *keyboard, *stop};
  return corvenda::RunProgram(tail, host);
}
