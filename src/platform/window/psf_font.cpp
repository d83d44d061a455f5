// Reading the PSF console font. The format is small and fixed (a short header, the glyph
// bitmaps, an optional table of the Unicode characters each glyph shows), so it is read here
// directly; the system offers no library for it. Reading the (gzipped) file is psf_font_file.cpp's.
#include "platform/window/psf_font.h"

#include <cstdlib>
#include <map>

#include "platform/base/cp437_unicode.h"

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeSequences = 0x04;
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xb5, 0x4a, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

// Reads one UTF-8 character from the PSF2 table; 0xFFFFFFFF on a malformed byte.
char32_t NextUtf8(const std::vector<uint8_t>& b, size_t& at) {
  uint8_t c = b[at++];
  int more = c < 0x80             ? 0
             : (c & 0xE0) == 0xC0 ? 1
             : (c & 0xF0) == 0xE0 ? 2
             : (c & 0xF8) == 0xF0 ? 3
                                  : -1;
  if (more < 0) return 0xFFFFFFFF;
  char32_t cp = more == 0 ? c : c & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    if (at >= b.size() || (b[at] & 0xC0) != 0x80) return 0xFFFFFFFF;
    cp = cp << 6 | (b[at++] & 0x3F);
  }
  return cp;
}

}  // namespace

std::string ScreenFontPath() {
  const char* path = std::getenv("GLYPHO_FONT");
  if (path != nullptr && *path != '\0') return path;
  return "/usr/share/consolefonts/default8x16.psf.gz";
}

bool ParsePsfFont(const std::vector<uint8_t>& bytes, ScreenFont& font, std::string& why) {
  size_t glyphs = 0, glyphBytes = 0, height = 0, width = 8, dataAt = 0;
  bool hasTable = false, psf2 = false, sequences = false;
  if (bytes.size() >= 4 && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
    uint8_t mode = bytes[2];
    glyphs = (mode & kPsf1Mode512) ? 512 : 256;
    glyphBytes = height = bytes[3];
    hasTable = (mode & (kPsf1ModeHasTable | kPsf1ModeSequences)) != 0;
    sequences = true;  // PSF1 tables may hold 0xFFFE sequences
    dataAt = 4;
  } else if (bytes.size() >= 32 && bytes[0] == kPsf2Magic[0] && bytes[1] == kPsf2Magic[1] &&
             bytes[2] == kPsf2Magic[2] && bytes[3] == kPsf2Magic[3]) {
    psf2 = true;
    dataAt = Le32(bytes, 8);
    hasTable = (Le32(bytes, 12) & kPsf2HasTable) != 0;
    glyphs = Le32(bytes, 16);
    glyphBytes = Le32(bytes, 20);
    height = Le32(bytes, 24);
    width = Le32(bytes, 28);
  } else {
    why = "not a PSF console font";
    return false;
  }
  if (width != kGlyphWidth || height != kGlyphHeight || glyphBytes != kGlyphHeight) {
    why = "not an 8 x 16 font";
    return false;
  }
  if (glyphs < 256 || glyphs > 65536 || dataAt > bytes.size() ||
      bytes.size() - dataAt < glyphs * glyphBytes) {
    why = "the font file is cut short";
    return false;
  }

  // Which glyph shows each Unicode character, from the table after the bitmaps.
  std::map<char32_t, size_t> glyphOf;
  if (hasTable) {
    size_t at = dataAt + glyphs * glyphBytes;
    for (size_t g = 0; g < glyphs && at < bytes.size(); ++g) {
      bool inSequence = false;
      while (at < bytes.size()) {
        char32_t cp;
        if (psf2) {
          if (bytes[at] == 0xFF) {
            ++at;
            break;
          }
          if (bytes[at] == 0xFE) {
            ++at;
            inSequence = true;
            continue;
          }
          cp = NextUtf8(bytes, at);
          if (cp == 0xFFFFFFFF) break;
        } else {
          if (at + 1 >= bytes.size()) {
            at = bytes.size();
            break;
          }
          cp = char32_t(bytes[at]) | char32_t(bytes[at + 1]) << 8;
          at += 2;
          if (cp == 0xFFFF) break;
          if (sequences && cp == 0xFFFE) {
            inSequence = true;
            continue;
          }
        }
        if (!inSequence) glyphOf.emplace(cp, g);
      }
    }
  }

  for (int ch = 0; ch < 256; ++ch) {
    size_t g = static_cast<size_t>(ch);  // without a table the font is in code page order
    if (!glyphOf.empty()) {
      auto found = glyphOf.find(ch == 0 ? U' ' : Cp437ToUnicode(static_cast<uint8_t>(ch)));
      if (found != glyphOf.end()) g = found->second;
    }
    for (int line = 0; line < kGlyphHeight; ++line)
      font.rows[ch][line] = bytes[dataAt + g * glyphBytes + static_cast<size_t>(line)];
  }
  return true;
}
