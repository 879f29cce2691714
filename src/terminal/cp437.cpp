/*
 * Turns a byte of code page 437 into the text that shows it in one terminal cell. AppendGlyph
 * chooses by the terminal's character set: for UTF-8 the byte is looked up as a Unicode character
 * and then encoded; otherwise it goes out unchanged, as a blank or as '?'.
 */
#include "terminal/cp437.h"

namespace corvenda {
namespace {

// Bytes 0 to 31 are pictures on the PC; 0 is blank.
constexpr char16_t kLowPictures[32] = {
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼'};

// Bytes 128 to 255; 255 is the no-break space, shown as a plain blank.
constexpr char16_t kUpperHalf[128] = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u' '};

constexpr char32_t kHouse = U'⌂';  // byte 127

// U+00DF takes the two-byte form: 0xC0 | 3 and 0x80 | 0x1F give C3 9F. A code above U+FFFF would
// not fit the three-byte form.
void AppendUtf8(std::string& out, char32_t code) {
  auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | code >> 6);
    put(0x80 | (code & 0x3F));
  } else {
    // Every character of the code page lies in the Basic Multilingual Plane.
    put(0xE0 | code >> 12);
    put(0x80 | (code >> 6 & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

// 0x80 to 0x9F are the C1 controls of 8-bit character sets; 0x9B alone can start a sequence, as
// ESC "[" does.
bool IsTerminalControl(std::uint8_t character) {
  return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t character) {
  if (character < 0x20) return kLowPictures[character];
  if (character == 0x7F) return kHouse;
  if (character >= 0x80) return kUpperHalf[character - 0x80];
  return character;
}

void AppendGlyph(std::string& out, std::uint8_t character, bool utf8) {
  if (utf8) {
    AppendUtf8(out, Cp437ToUnicode(character));
  } else if (character == 0 || character == 0xFF) {
    // Tested before the controls, since 0 would otherwise come out as '?'; 0xFF is no control here
    // and would go out as itself.
    out.push_back(' ');
  } else {
    out.push_back(IsTerminalControl(character) ? '?' : static_cast<char>(character));
  }
}

}  // namespace corvenda
