// The 30 cipher symbols: Greek and mathematical signs, currency and punctuation signs and a few
// pictographs of code page 437, chosen to look unlike one another and to take one cell in
// common terminals (no glyph that terminals may draw as a double-width emoji).
#include "editor/editor.h"

const uint8_t symbolAlphabet[kSymbolCount] = {
    224,  // alpha
    225,  // sharp s / beta
    226,  // Gamma
    227,  // pi
    228,  // Sigma
    229,  // sigma
    232,  // Phi
    233,  // Theta
    234,  // Omega
    235,  // delta
    236,  // infinity
    238,  // epsilon
    239,  // intersection
    240,  // identical to
    241,  // plus-minus
    242,  // greater than or equal
    243,  // less than or equal
    246,  // division
    247,  // almost equal
    251,  // square root
    155,  // cent
    156,  // pound
    157,  // yen
    159,  // florin
    168,  // inverted question mark
    21,   // section sign
    20,   // pilcrow
    14,   // beamed notes
    16,   // right-pointing pointer
    2,    // black smiling face
};
