// The characters of code page 437 as a terminal can show them. A PC shows
// every byte of a cell as a picture, control bytes included; a terminal acts
// on control bytes instead, so they never leave here as themselves.
#pragma once

#include <cstdint>
#include <string>

namespace corvenda {

// The Unicode character that the PC shows for `character`; the blank cells
// (0, 32 and 255) are all U+0020.
char32_t Cp437ToUnicode(std::uint8_t character);

// Appends what shows `character` in one terminal cell: its UTF-8 encoding on
// a UTF-8 terminal; elsewhere the byte itself when it is printable in the
// terminal's own 8-bit character set, a blank for the blank cells and '?'
// for every byte that the terminal would take as a control (0-31, 127,
// 128-159).
void AppendGlyph(std::string& out, std::uint8_t character, bool utf8);

}  // namespace corvenda
