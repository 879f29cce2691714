/*
 * Appends the arguments from index 1 on; with none, the tail stays empty.
 */
#include "host/command_line.h"

namespace corvenda {

std::string HostCommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail.push_back(' ');
    tail += argv[i];
  }
  return tail;
}

}  // namespace corvenda
