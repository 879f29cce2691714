/*
 * Splits a byte stream into shown bytes and finished sequences, one byte per Put. Progress is kept
 * in state_, quote_ and sequence_, so the stream may be cut anywhere. Collect fills sequence_ and
 * hands it to the handler at the final byte. AnsiRendition does not look at that byte, so its
 * caller must pick out the "m" sequences; it keeps each choice apart and works out the attribute
 * when asked.
 */
#include "pc/ansi_parser.h"

#include <algorithm>

namespace corvenda {
namespace {

constexpr std::uint8_t kEscape = 27;
constexpr int kLargestParameter = 9999;

// ANSI numbers its colours red = 1, green = 2, blue = 4; the PC attribute
// has blue in its lowest bit and red in its highest.
constexpr std::uint8_t PcColour(int ansi_colour) {
  // Swaps bits 0 and 2: ANSI 3, red and green, becomes 4 + 2 = 6.
  constexpr std::uint8_t kPcColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPcColours[ansi_colour & 7];
}

}  // namespace

int AnsiSequence::Parameter(int index, int fallback) const {
  if (index >= count) return fallback;
  const int value = parameters[static_cast<std::size_t>(index)];
  return value == 0 ? fallback : value;
}

void AnsiParser::Put(std::uint8_t byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEscape) {
        state_ = State::kEscape;
      } else {
        handler_.Show(byte);
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kSequence;
        sequence_ = AnsiSequence{};
      } else {
        state_ = State::kText;
        // The state is text by now, so this goes one call deep: a second ESC waits for its
        // bracket, another byte is shown.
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

void AnsiParser::Collect(std::uint8_t byte) {
  AnsiSequence& s = sequence_;
  if (byte >= '0' && byte <= '9') {
    if (s.count == 0) s.count = 1;
    int& value = s.parameters[static_cast<std::size_t>(s.count - 1)];
    value = std::min(value * 10 + (byte - '0'), kLargestParameter);
  } else if (byte == ';') {
    if (s.count == 0) s.count = 1;
    // At 16 the count stays, so later digits run on in the last value: 16;17 gives 1617.
    if (s.count < AnsiSequence::kMaxParameters) ++s.count;
  } else if (byte == '=' || byte == '?') {
    s.private_sequence = true;
  } else if (byte == '"' || byte == '\'') {
    quote_ = byte;
    state_ = State::kQuoted;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    state_ = State::kText;
    s.final_byte = byte;
    handler_.Execute(s);
  } else if (byte < 0x20 || byte >= 0x7F) {
    state_ = State::kText;
    Put(byte);
  }
}

void AnsiRendition::Select(const AnsiSequence& sequence) {
  if (sequence.count == 0) SelectOne(0);
  for (int i = 0; i < sequence.count; ++i) {
    SelectOne(sequence.parameters[static_cast<std::size_t>(i)]);
  }
}

std::uint8_t AnsiRendition::attribute() const {
  std::uint8_t foreground = reverse_ ? background_ : foreground_;
  const std::uint8_t background = reverse_ ? foreground_ : background_;
  bool bright = bright_;
  if (concealed_) {
    // Done after the reversal. Bright goes too, since it would lift the foreground off the
    // background colour.
    foreground = background;
    bright = false;
  }
  return static_cast<std::uint8_t>((blink_ ? 0x80 : 0) | background << 4 | (bright ? 0x08 : 0) |
                                   foreground);
}

void AnsiRendition::SelectOne(int code) {
  if (code >= 30 && code <= 37) {
    foreground_ = PcColour(code - 30);
  } else if (code >= 40 && code <= 47) {
    background_ = PcColour(code - 40);
  } else if (code == 0) {
    *this = AnsiRendition{};
  } else if (code == 1) {
    bright_ = true;
  } else if (code == 5) {
    blink_ = true;
  } else if (code == 7) {
    // A flag, not a swap, so a second 7 changes nothing.
    reverse_ = true;
  } else if (code == 8) {
    concealed_ = true;
  }
}

}  // namespace corvenda
