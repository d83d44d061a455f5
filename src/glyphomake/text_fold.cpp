// The characters of typeset text (curly quotes, dashes, accented letters, ligatures, signs
// without a symbol) and what --fold turns them into, and the decoding of UTF-8 text into
// characters. A fixed table rather than the C library's transliteration, so that the result
// does not depend on the locale and the manual page can list it.
#include <cstdio>

#include "glyphomake/glyphomake.h"

const char kFoldToSpace[] = " ";

namespace {

struct Fold {
  int32_t cp;
  const char* text;
};

// Sorted by code point. Letters keep their case: the editor turns them into capitals.
constexpr Fold kFolds[] = {
    {'"', kFoldToSpace},
    {'(', kFoldToSpace},
    {')', kFoldToSpace},
    {',', kFoldToSpace},
    {':', kFoldToSpace},
    {';', kFoldToSpace},
    {'[', kFoldToSpace},
    {']', kFoldToSpace},
    {'`', "'"},
    {0xA0, " "},  // no-break space
    {0xA1, kFoldToSpace},
    {0xAB, kFoldToSpace},
    {0xAD, ""},  // soft hyphen
    {0xB4, "'"},
    {0xBB, kFoldToSpace},
    {0xBF, kFoldToSpace},
    {0xC0, "A"},
    {0xC1, "A"},
    {0xC2, "A"},
    {0xC3, "A"},
    {0xC4, "A"},
    {0xC5, "A"},
    {0xC6, "AE"},
    {0xC7, "C"},
    {0xC8, "E"},
    {0xC9, "E"},
    {0xCA, "E"},
    {0xCB, "E"},
    {0xCC, "I"},
    {0xCD, "I"},
    {0xCE, "I"},
    {0xCF, "I"},
    {0xD0, "D"},
    {0xD1, "N"},
    {0xD2, "O"},
    {0xD3, "O"},
    {0xD4, "O"},
    {0xD5, "O"},
    {0xD6, "O"},
    {0xD8, "O"},
    {0xD9, "U"},
    {0xDA, "U"},
    {0xDB, "U"},
    {0xDC, "U"},
    {0xDD, "Y"},
    {0xDE, "TH"},
    {0xDF, "ss"},
    {0xE0, "a"},
    {0xE1, "a"},
    {0xE2, "a"},
    {0xE3, "a"},
    {0xE4, "a"},
    {0xE5, "a"},
    {0xE6, "ae"},
    {0xE7, "c"},
    {0xE8, "e"},
    {0xE9, "e"},
    {0xEA, "e"},
    {0xEB, "e"},
    {0xEC, "i"},
    {0xED, "i"},
    {0xEE, "i"},
    {0xEF, "i"},
    {0xF0, "d"},
    {0xF1, "n"},
    {0xF2, "o"},
    {0xF3, "o"},
    {0xF4, "o"},
    {0xF5, "o"},
    {0xF6, "o"},
    {0xF8, "o"},
    {0xF9, "u"},
    {0xFA, "u"},
    {0xFB, "u"},
    {0xFC, "u"},
    {0xFD, "y"},
    {0xFE, "th"},
    {0xFF, "y"},
    {0x152, "OE"},
    {0x153, "oe"},
    {0x160, "S"},
    {0x161, "s"},
    {0x178, "Y"},
    {0x17D, "Z"},
    {0x17E, "z"},
    {0x200B, ""},   // zero width space
    {0x200C, ""},   // zero width non-joiner
    {0x200D, ""},   // zero width joiner
    {0x2010, "-"},  // hyphen
    {0x2011, "-"},  // non-breaking hyphen
    {0x2012, "-"},  // figure dash
    {0x2013, "-"},  // en dash
    {0x2014, "-"},  // em dash
    {0x2015, "-"},  // horizontal bar
    {0x2018, "'"},
    {0x2019, "'"},
    {0x201A, "'"},
    {0x201B, "'"},
    {0x201C, kFoldToSpace},
    {0x201D, kFoldToSpace},
    {0x201E, kFoldToSpace},
    {0x2026, "..."},
    {0x2032, "'"},
    {0x2039, kFoldToSpace},
    {0x203A, kFoldToSpace},
    {0x2212, "-"},  // minus sign
    {0xFB00, "ff"},
    {0xFB01, "fi"},
    {0xFB02, "fl"},
    {0xFB03, "ffi"},
    {0xFB04, "ffl"},
    {0xFEFF, ""},  // zero width no-break space, the byte order mark
};

}  // namespace

const char* FoldedText(int32_t cp, bool quotation) {
  if (cp == '!') return quotation ? "." : nullptr;
  size_t low = 0;
  size_t high = std::size(kFolds);
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (kFolds[mid].cp == cp) return kFolds[mid].text;
    if (kFolds[mid].cp < cp) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return nullptr;
}

int32_t NextCodePoint(const std::string& text, size_t& at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) {
    ++at;
    return byte;
  }
  const size_t length = byte >= 0xF0 && byte <= 0xF4  ? 4
                        : byte >= 0xE0 && byte < 0xF0 ? 3
                        : byte >= 0xC2 && byte < 0xE0 ? 2
                                                      : 0;
  int32_t cp = length == 4 ? byte & 0x07 : length == 3 ? byte & 0x0F : byte & 0x1F;
  bool valid = length > 0 && at + length <= text.size();
  for (size_t i = 1; valid && i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    valid = (next & 0xC0) == 0x80;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past the last are no UTF-8.
  valid = valid && !(length == 3 && cp < 0x800) && !(length == 4 && cp < 0x10000) &&
          !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
  if (!valid) {
    ++at;
    return -1;
  }
  at += length;
  return cp;
}

std::string NameOfCharacter(const std::string& text, size_t& at) {
  const size_t from = at;
  const int32_t cp = NextCodePoint(text, at);
  char buffer[48];
  if (cp < 0) {
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X (not UTF-8)",
                  static_cast<unsigned char>(text[from]));
  } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
    std::snprintf(buffer, sizeof buffer, "the control character U+%04X",
                  static_cast<unsigned>(cp));  // not shown as it stands
  } else if ((cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
             (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF) {
    std::snprintf(buffer, sizeof buffer, "the invisible character U+%04X",
                  static_cast<unsigned>(cp));
  } else {
    std::snprintf(buffer, sizeof buffer, "\"%s\" (U+%04X)", text.substr(from, at - from).c_str(),
                  static_cast<unsigned>(cp));
  }
  return buffer;
}
