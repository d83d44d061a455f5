// Code page 437 as the PC shows it: the Unicode glyph of every byte (the control bytes as the
// PC's picture glyphs), the reverse lookup for typed characters, and the fallbacks for terminals
// that cannot show Unicode: the VT100 line-drawing set and plain ASCII.
#pragma once

#include <cstdint>
#include <string>

// The Unicode code point that shows byte `ch` (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t ch);

// The code page 437 byte that shows code point `cp`; -1 when the code page has no such glyph.
int UnicodeToCp437(char32_t cp);

// The VT100 line-drawing character (the letter that selects it from the alternate set, as in
// terminfo's acsc: 'q' horizontal line, 'l' upper left corner, 'a' checker board, ...) that
// stands in for byte `ch`; 0 when there is none.
char Cp437LineDrawing(uint8_t ch);

// A printable ASCII character (32-126) that stands in for byte `ch`.
char Cp437AsciiFallback(uint8_t ch);

// Appends the UTF-8 bytes of code point `cp` to `out`.
void AppendUtf8(std::string& out, char32_t cp);
