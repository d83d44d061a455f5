// The reference for glyphoprint's speed: the least a program does to put the same sheets into a
// PDF with cairo. It reads each Glyphogram record of a puzzle file in turn and draws a page for
// it: a title and a heading, a box pair for every board cell and key entry, each symbol centred
// in its box, in DejaVu Sans through cairo's own font selection.
// Usage: cairo_sheets_reference FILE.glp OUT.pdf
#include <cairo-pdf.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/base/cp437_unicode.h"
#include "puzzle/puzzle_record.h"

namespace {

constexpr double kPageWidth = 595.276;  // A4, in points
constexpr double kPageHeight = 841.89;
constexpr double kLeft = 42;
constexpr double kBoardTop = 110;
constexpr double kCell = 14;
constexpr double kGlyphSize = kCell * 0.66;

std::string Utf8(uint8_t byte) {
  const char32_t cp = Cp437ToUnicode(byte);
  std::string text;
  if (cp < 0x80) {
    text += static_cast<char>(cp);
  } else if (cp < 0x800) {
    text += static_cast<char>(0xC0 | (cp >> 6));
    text += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (cp >> 12));
    text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return text;
}

// A symbol box with its letter box below it, the symbol centred in the upper one.
void BoxPairAt(cairo_t* cr, double x, double y, uint8_t symbol) {
  cairo_rectangle(cr, x, y, kCell, kCell);
  cairo_rectangle(cr, x, y + kCell, kCell, kCell);
  cairo_stroke(cr);
  const std::string glyph = Utf8(symbol);
  cairo_text_extents_t ink;
  cairo_text_extents(cr, glyph.c_str(), &ink);
  cairo_move_to(cr, x + (kCell - ink.width) / 2 - ink.x_bearing,
                y + (kCell - ink.height) / 2 - ink.y_bearing);
  cairo_show_text(cr, glyph.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cairo_sheets_reference FILE.glp OUT.pdf\n");
    return 2;
  }
  FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) return 1;
  cairo_surface_t* surface = cairo_pdf_surface_create(argv[2], kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_line_width(cr, 0.8);
  std::array<uint8_t, kPuzzleRecordSize> bytes{};
  PuzzleRecord record;
  int number = 0;
  while (std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size()) {
    if (number++ == 0) continue;  // the header
    DecodePuzzleRecord(bytes, record);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, kLeft, 55);
    cairo_show_text(cr, "Glyphograms");
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, kLeft, 90);
    cairo_show_text(cr, (std::to_string(number - 1) + ". " + record.description).c_str());
    cairo_set_font_size(cr, kGlyphSize);
    for (int r = 0; r < record.rows; ++r) {
      for (int c = 0; c < record.columns; ++c) {
        const uint8_t symbol = record.cells[c][r].symbol;
        if (symbol != ' ') BoxPairAt(cr, kLeft + c * kCell, kBoardTop + r * 2.5 * kCell, symbol);
      }
    }
    for (int k = 0; k < record.keyCount; ++k) {
      BoxPairAt(cr, kLeft + (k % 10) * 2.6 * kCell, kBoardTop + (11 + (k / 10) * 2.5) * kCell,
                record.keys[k].symbol);
    }
    cairo_show_page(cr);
  }
  std::fclose(in);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok ? 0 : 1;
}
