// The web tests' host tool. `web_screen text FONT RAW` decodes a 720 x 400 RGBA picture of the
// page's canvas into cells with the PSF font and prints its 25 rows as text. `web_screen compare
// FONT RAW DIR KEY...` runs glypho on the headless platform in DIR (/nl, then the keys: names
// such as F5, Enter, Escape, ArrowDown, or single characters) and compares the screen it leaves
// with the picture, cell by cell: both are decoded the same way, the headless cells from their
// glyphs drawn plainly (a glyph's pixel in the foreground, else the background), so that cells
// that look alike (a blank, character 0 and 255) count as the same. The cursor's cell is left
// out, as its blink may be in either phase. Exit status 0 when they match.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/cp437_unicode.h"
#include "platform/base/named_keys.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "platform/window/psf_font.h"
#include "shell/shell.h"

namespace {

constexpr int kWidth = 720, kHeight = 400, kCellW = 9, kCellH = 16;
constexpr uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Cell {
  int ch, fg, bg;
  bool operator==(const Cell&) const = default;
};

// One cell's 8 x 16 pixels as palette numbers (-1: a colour not in the palette).
using Pattern = std::vector<int>;

int PaletteIndex(uint32_t rgb) {
  for (int i = 0; i < 16; ++i)
    if (kPalette[i] == rgb) return i;
  return -1;
}

Cell Decode(const ScreenFont& font, const Pattern& p) {
  int colours[2] = {p[0], -1};
  for (int c : p)
    if (c != colours[0]) colours[1] = c;
  if (colours[1] == -1) return {' ', -1, colours[0]};
  for (int pass = 0; pass < 2; ++pass) {
    int bg = colours[pass], fg = colours[1 - pass];
    for (int ch = 1; ch < 256; ++ch) {
      bool matches = true;
      for (int line = 0; line < 16 && matches; ++line)
        for (int x = 0; x < 8 && matches; ++x)
          matches = (p[line * 8 + x] == fg) == ((font.rows[ch][line] & (0x80 >> x)) != 0);
      if (matches) return {ch, fg, bg};
    }
  }
  return {'?', colours[1], colours[0]};
}

Pattern PatternOfPicture(const std::vector<uint8_t>& rgba, int column, int row) {
  Pattern p(8 * 16);
  for (int line = 0; line < 16; ++line)
    for (int x = 0; x < 8; ++x) {
      size_t at =
          (size_t((row - 1) * kCellH + line) * kWidth + size_t((column - 1) * kCellW + x)) * 4;
      p[line * 8 + x] =
          PaletteIndex(uint32_t(rgba[at]) << 16 | uint32_t(rgba[at + 1]) << 8 | rgba[at + 2]);
    }
  return p;
}

Pattern PatternOfCell(const ScreenFont& font, VideoCell cell) {
  Pattern p(8 * 16);
  for (int line = 0; line < 16; ++line)
    for (int x = 0; x < 8; ++x)
      p[line * 8 + x] =
          (font.rows[cell.ch][line] & (0x80 >> x)) ? cell.attr & 0x0F : (cell.attr >> 4) & 0x07;
  return p;
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string Shown(int ch) {
  return Utf8(ch == 0 ? U' ' : Cp437ToUnicode(static_cast<uint8_t>(ch)));
}

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool KeyOf(const std::string& name, PcKey& key) {
  struct Named {
    const char* name;
    PcKey key;
  };
  static const Named kNames[] = {
      {"Enter", {13, kScanEnter}},          {"Escape", {27, kScanEsc}},
      {"Backspace", {8, kScanBackspace}},   {"Tab", {9, kScanTab}},
      {"ArrowUp", NamedKeyStroke(kUp)},     {"ArrowDown", NamedKeyStroke(kDown)},
      {"ArrowLeft", NamedKeyStroke(kLeft)}, {"ArrowRight", NamedKeyStroke(kRight)},
  };
  for (const Named& n : kNames)
    if (name == n.name) return key = n.key, true;
  if (name.size() >= 2 && name[0] == 'F') {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 10) return key = NamedKeyStroke(static_cast<NamedKey>(kF1 + n - 1)), true;
  }
  if (name.size() == 1) {
    key = PcKey{static_cast<uint8_t>(name[0]), ScanOfChar(static_cast<uint8_t>(name[0]))};
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: web_screen text FONT RAW | compare FONT RAW DIR KEY...\n");
    return 2;
  }
  const std::string mode = argv[1];
  std::vector<uint8_t> fontBytes, picture;
  ScreenFont font{};
  std::string why;
  if (!ReadFile(argv[2], fontBytes) || !ParsePsfFont(fontBytes, font, why)) {
    std::fprintf(stderr, "web_screen: no font in %s %s\n", argv[2], why.c_str());
    return 2;
  }
  if (!ReadFile(argv[3], picture) || picture.size() != size_t(kWidth) * kHeight * 4) {
    std::fprintf(stderr, "web_screen: %s is no 720 x 400 RGBA picture\n", argv[3]);
    return 2;
  }
  if (mode == "text") {
    for (int row = 1; row <= kScreenRows; ++row) {
      std::string line;
      for (int column = 1; column <= kScreenColumns; ++column)
        line += Shown(Decode(font, PatternOfPicture(picture, column, row)).ch);
      std::printf("%s\n", line.c_str());
    }
    return 0;
  }
  if (mode != "compare" || argc < 5 || chdir(argv[4]) != 0) return 2;
  HeadlessReset();
  for (int i = 5; i < argc; ++i) {
    PcKey key{};
    if (!KeyOf(argv[i], key)) {
      std::fprintf(stderr, "web_screen: no key named %s\n", argv[i]);
      return 2;
    }
    HeadlessScriptKey(key);
  }
  std::string program = "glypho", nl = "/nl";
  char* args[] = {program.data(), nl.data(), nullptr};
  try {
    RunFromCommandLine(2, args);
  } catch (const HeadlessScriptEnded&) {
    // The script has run out with the program waiting for a key: the screen to compare.
  }
  int differences = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string want, got;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell expected = Decode(font, PatternOfCell(font, videoMemory[row - 1][column - 1]));
      const Cell shown = Decode(font, PatternOfPicture(picture, column, row));
      const bool cursorCell = videoCursorShape != CursorShape::Hidden &&
                              column == videoCursorColumn && row == videoCursorRow;
      want += Shown(expected.ch);
      got += Shown(shown.ch);
      if (!cursorCell && !(expected == shown)) {
        if (differences < 10)
          std::printf("cell (%d, %d): page %d/%d/%d, headless %d/%d/%d\n", column, row, shown.ch,
                      shown.fg, shown.bg, expected.ch, expected.fg, expected.bg);
        ++differences;
      }
    }
    if (want != got)
      std::printf("row %2d page:     %s\nrow %2d headless: %s\n", row, got.c_str(), row,
                  want.c_str());
  }
  std::printf("%d cells differ\n", differences);
  return differences == 0 ? 0 : 1;
}
