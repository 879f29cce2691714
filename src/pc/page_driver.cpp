/*
 * Carries out the interpreter's screen operations on a VideoPage: text moves the cursor on cell by
 * cell, erasing to the end of the line leaves it in place, and both use the current attribute_.
 */
#include "pc/page_driver.h"

namespace corvenda {

void PageDriver::SetCursor(ScreenPoint place) {
  // The casts need a place from 0 to 255.
  page_.cursor = CursorPosition{static_cast<std::uint8_t>(place.row),
                                static_cast<std::uint8_t>(place.column)};
}

void PageDriver::Write(std::string_view characters) {
  for (const char character : characters) {
    page_.Write(page_.cursor.row, page_.cursor.column,
                Cell{static_cast<std::uint8_t>(character), attribute_});
    page_.StepRight(attribute_);
  }
}

void PageDriver::ClearToEndOfLine() {
  for (int column = page_.cursor.column; column < page_.columns(); ++column) {
    page_.Write(page_.cursor.row, column, Cell{' ', attribute_});
  }
}

}  // namespace corvenda
