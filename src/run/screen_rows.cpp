/*
 * Breaks a line into rows that fit a width, and writes one such row to the console in a colour.
 */
#include "run/screen_rows.h"

#include "base/text.h"

namespace corvenda {

void ShowRow(Console& console, std::string_view colour, std::string_view row) {
  console.ShowText(Text(std::string(colour) + std::string(row) + "\x1b[0m"));
  // An empty row also leaves the cursor at column 1, but without having wrapped, so it still needs
  // its line end.
  if (row.empty() || console.column != 1) console.ShowText(Text("\r\n"));
}

std::vector<std::string> ScreenRows(std::string_view line, std::size_t width) {
  std::vector<std::string> rows;
  std::string_view rest = line;
  std::size_t room = width;
  while (rest.size() > room) {
    // The last space within the row, not at its start; else the row full.
    const std::size_t space = rest.substr(0, room + 1).find_last_of(' ');
    // The search covers room + 1 bytes, so a space just past the width counts: "one two three four
    // five" at 18 is cut at 18.
    const bool at_space = space != std::string_view::npos && space > 0;
    const std::size_t cut = at_space ? space : room;
    rows.push_back((rows.empty() ? "" : std::string(kRowIndent, ' ')) + std::string(rest.substr(0, cut)));
    rest.remove_prefix(at_space ? cut + 1 : cut);
    room = width - kRowIndent;
  }
  rows.push_back((rows.empty() ? "" : std::string(kRowIndent, ' ')) + std::string(rest));
  return rows;
}

}  // namespace corvenda
