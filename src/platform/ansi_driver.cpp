/*
 * Turns a stream of console bytes into cells and cursor moves on a video page. Put takes one byte
 * at a time and keeps its state between calls, so a sequence may arrive in pieces. Plain bytes go
 * on to Show; those of a sequence go to Collect, which gathers numbers until a final byte makes
 * Execute act on them. The colours and flags set by SelectRendition take effect through
 * attribute(), worked out anew for each write.
 */
#include "platform/ansi_driver.h"

#include <algorithm>

namespace corvenda {
namespace {

constexpr std::uint8_t kEscape = 27;
// Capping after each digit keeps the next step at 99999 at most, so a long run of digits cannot
// overflow an int.
constexpr int kLargestParameter = 9999;

// ANSI numbers its colours red = 1, green = 2, blue = 4; the PC attribute
// has blue in its lowest bit and red in its highest.
constexpr std::uint8_t PcColour(int ansi_colour) {
  constexpr std::uint8_t kPcColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPcColours[ansi_colour & 7];
}

}  // namespace

void AnsiDriver::Put(std::uint8_t byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEscape) {
        state_ = State::kEscape;
      } else {
        Show(byte);
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kSequence;
        // Digits are appended to what a slot holds, so a 31 left from the last sequence would turn
        // a new 4 into 314.
        parameters_.fill(0);
        parameter_count_ = 0;
        private_sequence_ = false;
      } else {
        // Back to text first, so that the call below takes the byte as plain input; a second ESC
        // then starts afresh.
        state_ = State::kText;
        Put(byte);
      }
      return;
    case State::kSequence:
      Collect(byte);
      return;
    case State::kQuoted:
      if (byte == quote_) state_ = State::kSequence;
      return;
  }
}

// Blink is bit 7, the background bits 4 to 6, bright bit 3 and the foreground bits 0 to 2. After
// 1;33;44 the colours are 6 on 1 and the result is 1E.
std::uint8_t AnsiDriver::attribute() const {
  std::uint8_t foreground = reverse_ ? background_ : foreground_;
  const std::uint8_t background = reverse_ ? foreground_ : background_;
  bool bright = bright_;
  // Tested after the swap, so that the text matches the background in effect; bright must go too,
  // or colour 0 would show as 8.
  if (concealed_) {
    foreground = background;
    bright = false;
  }
  return static_cast<std::uint8_t>((blink_ ? 0x80 : 0) | background << 4 | (bright ? 0x08 : 0) |
                                   foreground);
}

void AnsiDriver::Show(std::uint8_t byte) {
  switch (byte) {
    case '\r':
      page_.cursor.column = 0;
      return;
    case '\n':
      page_.NewLine(attribute());
      return;
    case '\a':
      return;
    case '\b':
      if (page_.cursor.column > 0) --page_.cursor.column;
      return;
    default:
      page_.Write(page_.cursor.row, page_.cursor.column, Cell{byte, attribute()});
      page_.StepRight(attribute());
  }
}

void AnsiDriver::Collect(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    if (parameter_count_ == 0) parameter_count_ = 1;
    int& value = parameters_[static_cast<std::size_t>(parameter_count_ - 1)];
    value = std::min(value * 10 + (byte - '0'), kLargestParameter);
  } else if (byte == ';') {
    // A leading separator counts as an empty first parameter: ";5H" gives two, and the cursor goes
    // to row 0, column 4.
    if (parameter_count_ == 0) parameter_count_ = 1;
    if (parameter_count_ < kMaxParameters) ++parameter_count_;
  } else if (byte == '=' || byte == '?') {
    private_sequence_ = true;
  } else if (byte == '"' || byte == '\'') {
    quote_ = byte;
    state_ = State::kQuoted;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    state_ = State::kText;
    Execute(byte);
  } else if (byte < 0x20 || byte >= 0x7F) {
    state_ = State::kText;
    Put(byte);
  }
}

int AnsiDriver::Parameter(int index, int fallback) const {
  if (index >= parameter_count_) return fallback;
  const int value = parameters_[static_cast<std::size_t>(index)];
  return value == 0 ? fallback : value;
}

void AnsiDriver::Execute(std::uint8_t final_byte) {
  // The private sequences set display modes, which this screen does not have.
  if (private_sequence_) return;
  const int row = page_.cursor.row;
  const int column = page_.cursor.column;
  switch (final_byte) {
    case 'A':
      MoveCursor(row - Parameter(0, 1), column);
      return;
    case 'B':
      MoveCursor(row + Parameter(0, 1), column);
      return;
    case 'C':
      MoveCursor(row, column + Parameter(0, 1));
      return;
    case 'D':
      MoveCursor(row, column - Parameter(0, 1));
      return;
    case 'H':
    case 'f':
      MoveCursor(Parameter(0, 1) - 1, Parameter(1, 1) - 1);
      return;
    case 's':
      saved_cursor_ = page_.cursor;
      return;
    case 'u':
      page_.cursor = saved_cursor_;
      return;
    case 'J':
      if (Parameter(0, 0) == 2) {
        page_.ScrollUp(0, attribute(),
                       ScreenRect{0, 0, static_cast<std::uint8_t>(page_.rows() - 1),
                                  static_cast<std::uint8_t>(page_.columns() - 1)});
        page_.cursor = CursorPosition{};
      }
      return;
    case 'K':
      EraseLine();
      return;
    case 'm':
      // A bare m means 0. Otherwise the codes apply from left to right, so 0;1 ends bright and 1;0
      // ends normal.
      if (parameter_count_ == 0) SelectRendition(0);
      for (int i = 0; i < parameter_count_; ++i) {
        SelectRendition(parameters_[static_cast<std::size_t>(i)]);
      }
      return;
    default:
      return;
  }
}

void AnsiDriver::SelectRendition(int code) {
  if (code >= 30 && code <= 37) {
    foreground_ = PcColour(code - 30);
  } else if (code >= 40 && code <= 47) {
    background_ = PcColour(code - 40);
  } else if (code == 0) {
    foreground_ = 7;
    background_ = 0;
    bright_ = blink_ = reverse_ = concealed_ = false;
  } else if (code == 1) {
    bright_ = true;
  } else if (code == 5) {
    blink_ = true;
  } else if (code == 7) {
    reverse_ = true;
  } else if (code == 8) {
    concealed_ = true;
  }
}

// Clamping comes before the narrowing cast, which would otherwise wrap: row 0 moved up by one
// would become 255.
void AnsiDriver::MoveCursor(int row, int column) {
  page_.cursor.row = static_cast<std::uint8_t>(std::clamp(row, 0, page_.rows() - 1));
  page_.cursor.column = static_cast<std::uint8_t>(std::clamp(column, 0, page_.columns() - 1));
}

// Writes to the page directly instead of through Show, so the cursor stays where it is.
void AnsiDriver::EraseLine() {
  for (int column = page_.cursor.column; column < page_.columns(); ++column) {
    page_.Write(page_.cursor.row, column, Cell{' ', attribute()});
  }
}

}  // namespace corvenda
