// The byte stream of DOS console output as ANSI.SYS reads it: bytes to show,
// and the control sequences ESC "[" parameters final-byte among them.
//
// Parameters are decimal numbers separated by ";" (at most 16 kept, each at
// most 9999). A sequence begun with "=" or "?" is private. A quoted string
// inside a sequence (ANSI.SYS's key redefinition) is skipped whole. An ESC
// not followed by "[" is dropped and the next byte is read as usual, and a
// control byte inside a sequence ends it and is then read as usual.
#pragma once

#include <array>
#include <cstdint>

namespace corvenda {

struct AnsiSequence {
  static constexpr int kMaxParameters = 16;

  std::uint8_t final_byte = 0;
  bool private_sequence = false;  // begun with "=" or "?"
  int count = 0;                  // parameters given, empty ones included
  std::array<int, kMaxParameters> parameters{};

  // Parameter `index` (from 0), or `fallback` when it is missing or 0.
  int Parameter(int index, int fallback) const;
};

class AnsiParser {
 public:
  class Handler {
   public:
    // A byte outside any sequence: CR, LF and the like included.
    virtual void Show(std::uint8_t byte) = 0;
    virtual void Execute(const AnsiSequence& sequence) = 0;

   protected:
    ~Handler() = default;
  };

  explicit AnsiParser(Handler& handler) : handler_(handler) {}

  void Put(std::uint8_t byte);

 private:
  enum class State : std::uint8_t { kText, kEscape, kSequence, kQuoted };

  void Collect(std::uint8_t byte);

  Handler& handler_;
  State state_ = State::kText;
  std::uint8_t quote_ = 0;
  AnsiSequence sequence_;
};

// The attribute byte that the rendition sequences (ESC "[" ... "m") select:
// 0 (normal), 1 (bright), 5 (blink), 7 (reverse: foreground and background
// colours swap), 8 (concealed: the foreground takes the background colour),
// 30-37 and 40-47. Other codes change nothing.
class AnsiRendition {
 public:
  void Select(const AnsiSequence& sequence);
  std::uint8_t attribute() const;

 private:
  void SelectOne(int code);

  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool bright_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  bool concealed_ = false;
};

}  // namespace corvenda
