/*
 * Cuts a control line at its first space to get an area's path.
 */
#include "listing/control_file.h"

#include <string_view>

namespace corvenda {

std::optional<Text> AreaPathOf(const Text& control_line) {
  if (control_line.Empty()) return std::nullopt;
  std::string_view bytes = control_line.Bytes();
  // Without a space find gives npos, and substr then takes the whole line.
  return Text(bytes.substr(0, bytes.find(' ')));
}

}  // namespace corvenda
