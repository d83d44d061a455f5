// Reading PSF console fonts: the system's font in code page 437 order, a font whose Unicode
// table puts the glyphs elsewhere, and files that are not fonts.
#include <gtest/gtest.h>

#include "platform/window/psf_font.h"
#include "window/window_font.h"

namespace {

TEST(ScreenFontTest, TheSystemFontIsInCodePageOrder) {
  ScreenFont font{};
  GLYPHO_REQUIRE_FONT(font);
  for (int line = 0; line < 16; ++line) {
    // Full block, upper half block (this font splits it after line 6 or 7), left half block.
    EXPECT_EQ(font.rows[219][line], 0xFF) << line;
    if (line < 7 || line > 8) {
      EXPECT_EQ(font.rows[223][line], line < 7 ? 0xFF : 0x00) << line;
    }
    EXPECT_EQ(font.rows[221][line], 0xF0) << line;
    EXPECT_EQ(font.rows[uint8_t(' ')][line], 0x00) << line;
    EXPECT_EQ(font.rows[0][line], 0x00) << line;  // byte 0 is blank, as on the PC
  }
  int lit = 0;
  for (int line = 0; line < 16; ++line) lit += font.rows[uint8_t('A')][line] != 0;
  EXPECT_GT(lit, 5);
}

// A PSF2 font of 256 glyphs whose glyph g is filled with the byte g, and whose table names a
// character for the first glyphs only: glyph 1 shows 'A', glyph 2 the full block U+2588.
std::vector<uint8_t> Psf2Font(bool withTable) {
  std::vector<uint8_t> b = {
      0x72, 0xb5, 0x4a, 0x86, 0, 0, 0, 0,  32, 0, 0, 0,  uint8_t(withTable ? 1 : 0),
      0,    0,    0,    0,    1, 0, 0, 16, 0,  0, 0, 16, 0,
      0,    0,    8,    0,    0, 0};
  for (int g = 0; g < 256; ++g) b.insert(b.end(), 16, static_cast<uint8_t>(g));
  if (withTable) {
    b.push_back(0xFF);                               // glyph 0: nothing
    b.insert(b.end(), {'A', 0xFE, 'A', 'B', 0xFF});  // glyph 1: A, and a sequence
    b.insert(b.end(), {0xE2, 0x96, 0x88, 0xFF});     // glyph 2: U+2588
    for (int g = 3; g < 256; ++g) b.push_back(0xFF);
  }
  return b;
}

TEST(ScreenFontTest, TheUnicodeTablePutsGlyphsInCodePageOrder) {
  ScreenFont font{};
  std::string why;
  ASSERT_TRUE(ParsePsfFont(Psf2Font(true), font, why)) << why;
  EXPECT_EQ(font.rows[uint8_t('A')][0], 1);
  EXPECT_EQ(font.rows[219][7], 2);
  EXPECT_EQ(font.rows[uint8_t('B')][0], 'B');  // only in a sequence: the code page's own place
  ASSERT_TRUE(ParsePsfFont(Psf2Font(false), font, why)) << why;
  EXPECT_EQ(font.rows[uint8_t('A')][0], 'A');
  EXPECT_EQ(font.rows[219][15], 219);
}

TEST(ScreenFontTest, WhatIsNotAnEightBySixteenFontIsRefused) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* why;
  };
  std::vector<uint8_t> shortFont = Psf2Font(false);
  shortFont.resize(shortFont.size() - 1);
  std::vector<uint8_t> wide = Psf2Font(false);
  wide[28] = 9;
  std::vector<uint8_t> psf1x14 = {0x36, 0x04, 0x00, 14};
  psf1x14.resize(4 + 256 * 14);
  const Case cases[] = {
      {{}, "not a PSF console font"},
      {{'h', 'e', 'l', 'l', 'o'}, "not a PSF console font"},
      {shortFont, "the font file is cut short"},
      {wide, "not an 8 x 16 font"},
      {psf1x14, "not an 8 x 16 font"},
  };
  for (const Case& c : cases) {
    ScreenFont font{};
    std::string why;
    EXPECT_FALSE(ParsePsfFont(c.bytes, font, why));
    EXPECT_EQ(why, c.why);
  }
  ScreenFont font{};
  std::string why;
  EXPECT_FALSE(LoadScreenFont("/nonexistent/font.psf.gz", font, why));
  EXPECT_NE(why.find("/nonexistent/font.psf.gz"), std::string::npos);
}

}  // namespace
