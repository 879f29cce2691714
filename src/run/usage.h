// The usage screen and what goes with it: the options of --help, the
// version line, and the refusal of an option.
#pragma once

#include <string_view>

#include "console/console.h"

namespace corvenda {

void ShowUsage(Console& console);
// After the usage screen on --help: the options of today's program, which
// the old one did not have.
void ShowOptions(Console& console);
void ShowVersion(Console& console);
// The words of the refusal, which name the option as it was typed.
void RefuseOption(Console& console, std::string_view words);

}  // namespace corvenda
