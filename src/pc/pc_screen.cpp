#include "pc/pc_screen.h"

#include <string_view>

namespace corvenda {

PcScreen::PcScreen(ConsoleSink& sink, BreakControl& breaks, VideoState state)
    : sink_(sink), breaks_(breaks), page_(state) {}

void PcScreen::SetStandardTextMode() {
  page_.Reset(kStandardTextMode);
}

Cell PcScreen::ReadCell() {
  return page_.Read(page_.cursor.row, page_.cursor.column);
}

void PcScreen::WriteCell(Cell cell) {
  page_.Write(page_.cursor.row, page_.cursor.column, cell);
}

void PcScreen::Teletype(std::uint8_t character) {
  // The character keeps the colours of its cell, and a line scrolled in
  // takes the colours of the cell the cursor was on.
  const std::uint8_t colours = ReadCell().attribute;
  switch (character) {
    case '\a':
      return;
    case '\b':
      if (page_.cursor.column > 0) --page_.cursor.column;
      return;
    case '\r':
      page_.cursor.column = 0;
      return;
    case '\n':
      page_.NewLine(colours);
      return;
    default:
      WriteCell(Cell{character, colours});
      page_.StepRight(colours);
  }
}

void PcScreen::ScrollUp(std::uint8_t rows, std::uint8_t fill, ScreenRect rect) {
  page_.ScrollUp(rows, fill, rect);
}

void PcScreen::ConsoleOutput(std::uint8_t byte) {
  // DOS reads the keyboard when given 0xFF; this screen has none.
  if (byte == 0xFF) return;
  const char out = static_cast<char>(byte);
  sink_.Write(std::string_view(&out, 1));
  driver_.Put(byte);
}

}  // namespace corvenda
