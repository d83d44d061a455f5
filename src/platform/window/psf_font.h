// The screen font: an 8 x 16 PC font read at start from a console font file in the PSF format
// (version 1 or 2, usually gzip-compressed) as the system's console fonts ship it. The glyphs
// are put in code page 437 order through the font's Unicode table when it has one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

struct ScreenFont {
  // rows[ch][line]: the 8 pixels of scan line `line` of byte ch, bit 7 the leftmost.
  uint8_t rows[256][kGlyphHeight];
};

// Where the font is looked for: GLYPHO_FONT when set, else the console-data package's default.
std::string ScreenFontPath();
constexpr const char* kScreenFontPackage = "console-data";

// Reads a PSF font from the bytes of an (already uncompressed) file. False, with a reason, when
// the bytes are not an 8 x 16 PSF font of at least 256 glyphs.
bool ParsePsfFont(const std::vector<uint8_t>& bytes, ScreenFont& font, std::string& why);

// Reads and parses the file at path, gzip-compressed or plain (through zlib: the window
// platform has it, psf_font_file.cpp; the web page reads its font uncompressed). False, with a
// reason, otherwise.
bool LoadScreenFont(const std::string& path, ScreenFont& font, std::string& why);
