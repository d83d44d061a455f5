// The code page 437 glyph table and its fallbacks for terminals without Unicode.
#include "platform/base/cp437_unicode.h"

namespace {

// Every glyph of the code page lies in the Basic Multilingual Plane.
constexpr char16_t kGlyphs[256] = {
    // 0-31: the PC's picture glyphs for the control bytes (0 is blank).
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    // 32-126: ASCII; 127 the house.
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  //
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  //
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  //
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  //
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  //
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  //
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  //
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  //
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  //
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  //
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  //
    // 128-175: accented letters and signs.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    // 176-223: shades, box drawing, blocks.
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    // 224-255: Greek letters and mathematical signs; 255 the no-break space.
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// ASCII stand-ins for 0-31, 128-175 and 224-254; the box-drawing range is worked out by shape.
// The glyphs that serve as cipher symbols stand in as digits and punctuation, each a different
// one, never a letter, a mark a player may enter (' . ? -) or a frame character (| + - = # :),
// so that a Glyphogram stays solvable in plain ASCII. Both the editor's alphabet and the other
// Greek and mathematical signs that puzzle files from elsewhere use are distinct among
// themselves: the six of one set that the other lacks share six characters.
constexpr char kAsciiLow[] = " o\"****o#o#***}**<|!;]_|^v><L-^v";
constexpr char kAsciiAccented[] = "CueaaaaceeeiiiAAEaAooouuyOU(45P)aiounNao!--//!<>";
constexpr char kAsciiGreek[] = "@37&$6;}%0928\"{^[1><()/~*..\\]!#";

static_assert(sizeof(kAsciiLow) == 33);
static_assert(sizeof(kAsciiAccented) == 49);
static_assert(sizeof(kAsciiGreek) == 32);

struct LineDrawingGroup {
  char acs;             // the VT100 alternate-set letter
  const char* members;  // code page 437 bytes it stands for
};

// Double and mixed lines fall back to the single ones; the shades to the checker board. The
// cipher symbols never come from this set (its few signs would mix two kinds of stand-in).
const LineDrawingGroup kLineDrawing[] = {
    {'q', "\xC4\xCD"},
    {'x', "\xB3\xBA"},
    {'l', "\xDA\xC9\xD5\xD6"},
    {'k', "\xBF\xBB\xB8\xB7"},
    {'m', "\xC0\xC8\xD4\xD3"},
    {'j', "\xD9\xBC\xBE\xBD"},
    {'t', "\xC3\xCC\xC6\xC7"},
    {'u', "\xB4\xB9\xB5\xB6"},
    {'v', "\xC1\xCA\xCF\xD0"},
    {'w', "\xC2\xCB\xD1\xD2"},
    {'n', "\xC5\xCE\xD7\xD8"},
    {'a', "\xB0\xB1\xB2"},
    {'0', "\xDB\xDC\xDD\xDE\xDF\xFE"},
    {'~', "\x07\xF9\xFA"},
    {'`', "\x04"},
    {'+', "\x1A"},
    {',', "\x11\x1B"},
    {'-', "\x1E\x18"},
    {'.', "\x1F\x19"},
};

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) {
  return kGlyphs[ch];
}

int UnicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  for (int ch = 1; ch < 256; ++ch) {
    if (kGlyphs[ch] == cp) return ch;
  }
  return -1;
}

char Cp437LineDrawing(uint8_t ch) {
  for (const LineDrawingGroup& group : kLineDrawing) {
    for (const char* m = group.members; *m != '\0'; ++m) {
      if (static_cast<uint8_t>(*m) == ch) return group.acs;
    }
  }
  return 0;
}

char Cp437AsciiFallback(uint8_t ch) {
  if (ch < 32) return kAsciiLow[ch];
  if (ch < 127) return static_cast<char>(ch);
  if (ch == 127) return '^';
  if (ch < 176) return kAsciiAccented[ch - 128];
  if (ch < 224) {
    switch (ch) {
      case 0xB0:
        return '.';
      case 0xB1:
        return ':';
      case 0xB2:
      case 0xDB:
      case 0xDC:
      case 0xDD:
      case 0xDE:
      case 0xDF:
        return '#';
      case 0xC4:
        return '-';
      case 0xCD:
        return '=';
      case 0xB3:
      case 0xBA:
        return '|';
      default:
        return '+';  // corners, tees and crossings
    }
  }
  if (ch < 255) return kAsciiGreek[ch - 224];
  return ' ';
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
