// A console on an in-memory PC screen for tests, with 1-based helpers so
// that tests speak of rows and columns as the program does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "console/console.h"
#include "pc/pc_screen.h"
#include "pc/screen_testing.h"

namespace corvenda {

// Counts the cursor shape calls, which the console makes only on a change.
class ShapeCountingScreen final : public PcScreen {
 public:
  using PcScreen::PcScreen;
  void SetCursorShape(CursorShape shape) override {
    ++shape_calls;
    PcScreen::SetCursorShape(shape);
  }
  int shape_calls = 0;
};

class ConsoleTest : public ::testing::Test {
 protected:
  explicit ConsoleTest(VideoState video = kStandardTextMode) : screen_(sink_, breaks_, video) {}

  // The console is made on first use, so a test can set up the screen that
  // it finds at start.
  Console& console() {
    if (!console_) console_.emplace(screen_);
    return *console_;
  }
  void EndConsole() { console_.reset(); }
  // Starts as the program does: the window is the whole 80 x 25 screen.
  Console& ProgramConsole() {
    console().SetWindow(1, 1, 80, 25);
    return console();
  }

  void PutCursor(int row, int column) {
    screen_.SetCursorPosition(
        CursorPosition{static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1)});
  }
  // The hardware cursor as "row,column", 1-based.
  std::string Cursor() {
    const CursorPosition cursor = screen_.ReadCursorPosition();
    return std::to_string(cursor.row + 1) + "," + std::to_string(cursor.column + 1);
  }
  Cell At(int row, int column) const { return screen_.page().Read(row - 1, column - 1); }
  void Paint(int row, int column, std::string_view characters, std::uint8_t attribute) {
    for (const char c : characters) {
      screen_.page().Write(row - 1, column++ - 1, Cell{static_cast<std::uint8_t>(c), attribute});
    }
  }
  // Every row reads "rN" in its first columns.
  void LabelRows(int first_row, int last_row) {
    for (int row = first_row; row <= last_row; ++row) {
      Paint(row, 1, "r" + std::to_string(row), kLightGreyOnBlack);
    }
  }
  std::string Dump(int first_row, int last_row) const {
    return corvenda::Dump(screen_.page(), first_row, last_row);
  }
  std::string Screen() const { return Dump(1, screen_.page().rows()); }

  // WriteString, with the reported position as "row,column".
  std::string Write(std::string_view bytes) {
    std::int16_t column = 0;
    std::int16_t row = 0;
    console().WriteString(Text(bytes), column, row);
    return std::to_string(row) + "," + std::to_string(column);
  }
  std::string WriteFirst(std::string_view bytes) {
    std::int16_t column = 0;
    std::int16_t row = 0;
    console().WriteFirstChar(Text(bytes), column, row);
    return std::to_string(row) + "," + std::to_string(column);
  }

  MemorySink sink_;
  MemoryBreakControl breaks_;
  ShapeCountingScreen screen_;

 private:
  std::optional<Console> console_;
};

}  // namespace corvenda
