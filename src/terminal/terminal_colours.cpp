#include "terminal/terminal_colours.h"

namespace corvenda {
namespace {

constexpr int kBlack = 0;
constexpr int kLightGrey = 7;

// The PC has blue in its lowest colour bit and red in its highest; ANSI
// numbers them the other way round.
int AnsiColour(int pc_colour) {
  return (pc_colour & 1) << 2 | (pc_colour & 2) | (pc_colour & 4) >> 2;
}

void Add(Sequence& sgr, int code) {
  sgr.Add(';').AddNumber(code);
}

}  // namespace

Sequence SgrFor(std::uint8_t attribute) {
  const int foreground = attribute & 7;
  const bool intense = (attribute & 0x08) != 0;
  const int background = attribute >> 4 & 7;
  const bool blink = (attribute & 0x80) != 0;

  Sequence sgr("\x1b[0");
  if (intense) {
    Add(sgr, 90 + AnsiColour(foreground));
  } else if (foreground != kLightGrey || background != kBlack) {
    Add(sgr, 30 + AnsiColour(foreground));
  }
  if (background != kBlack) Add(sgr, 40 + AnsiColour(background));
  if (blink) Add(sgr, 5);
  if (!intense && foreground == background) Add(sgr, 8);
  return sgr.Add('m');
}

}  // namespace corvenda
