// The code page 437 glyph table: every byte shows as one printable, single-width glyph, the
// upper half agrees with the C library's own IBM437 converter, and the fallbacks are printable.
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwchar>

#include "platform/base/cp437_unicode.h"

namespace {

TEST(Cp437, EveryByteIsOnePrintableCell) {
  // wcwidth() follows the LC_CTYPE locale, and in the plain C locale it would not give a width for
  // the glyphs outside ASCII.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 0; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    // The ranges are the control codes below 0x20, DEL, and those from 0x80 to 0x9F. Bytes 1 to 31
    // must therefore show as their symbols, and byte 0 as a blank.
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "byte " << b << " is a control";
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << "byte " << b;
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, KeyGlyphs) {
  struct Glyph {
    uint8_t byte;
    char32_t cp;
  };
  const Glyph glyphs[] = {
      {0, U' '},        {1, U'\u263A'},   {16, U'\u25BA'},  {17, U'\u25C4'},  {30, U'\u25B2'},
      {31, U'\u25BC'},  {65, U'A'},       {127, U'\u2302'}, {176, U'\u2591'}, {177, U'\u2592'},
      {178, U'\u2593'}, {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'}, {196, U'\u2500'},
      {201, U'\u2554'}, {205, U'\u2550'}, {218, U'\u250C'}, {219, U'\u2588'}, {220, U'\u2584'},
      {221, U'\u258C'}, {222, U'\u2590'}, {223, U'\u2580'}, {254, U'\u25A0'},
  };
  for (const Glyph& g : glyphs) EXPECT_EQ(Cp437ToUnicode(g.byte), g.cp) << "byte " << int(g.byte);
}

// 128-255 are the standard code page: glibc's converter must agree with every entry.
TEST(Cp437, UpperHalfMatchesTheCLibrary) {
  // Naming the byte order keeps iconv from writing a byte order mark first, which would fill the
  // four bytes of room meant for the character.
  iconv_t conv = iconv_open("UTF-32LE", "IBM437");
  ASSERT_NE(conv, reinterpret_cast<iconv_t>(-1));
  for (int b = 128; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[4] = {};
    // iconv moves the pointers and lowers the counts, so they are set up anew for each byte.
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = 4;
    ASSERT_NE(iconv(conv, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1));
    // Lowest byte first: byte 176 comes out as 91 25 00 00, which gives 0x2591. The top byte is
    // widened before its shift so that it cannot reach the sign bit of an int.
    char32_t want = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(b)), want) << "byte " << b;
  }
  iconv_close(conv);
}

TEST(Cp437, ReverseLookup) {
  // Byte 0 is left out because it shows as a blank too, and a blank must lead back to 32. The
  // other bytes come back only if no two share a glyph.
  for (int b = 1; b < 256; ++b) {
    if (b == 32) continue;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << "byte " << b;
  }
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the code page
  // The lookup goes by glyph, not by number: bytes 127 and 27 have glyphs, but the control codes
  // of the same value are not among them.
  EXPECT_EQ(UnicodeToCp437(U'\x7F'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\x1B'), -1);
}

TEST(Cp437, Fallbacks) {
  for (int b = 0; b < 256; ++b) {
    char c = Cp437AsciiFallback(static_cast<uint8_t>(b));
    EXPECT_TRUE(c >= 32 && c <= 126) << "byte " << b;
  }
  struct Fallback {
    uint8_t byte;
    char lineDrawing;
    char ascii;
  };
  // A lineDrawing of 0 means that the byte has no line-drawing letter. Single and double lines
  // share one, so 196 and 205 both give 'q', while in ASCII they stay apart as '-' and '='.
  const Fallback cases[] = {
      {196, 'q', '-'}, {205, 'q', '='}, {179, 'x', '|'}, {218, 'l', '+'}, {201, 'l', '+'},
      {188, 'j', '+'}, {197, 'n', '+'}, {176, 'a', '.'}, {178, 'a', '#'}, {219, '0', '#'},
      {16, 0, '*'},    {130, 0, 'e'},   {'A', 0, 'A'},   {0, 0, ' '},
  };
  for (const Fallback& f : cases) {
    EXPECT_EQ(Cp437LineDrawing(f.byte), f.lineDrawing) << "byte " << int(f.byte);
    EXPECT_EQ(Cp437AsciiFallback(f.byte), f.ascii) << "byte " << int(f.byte);
  }
}

}  // namespace
