// The fonts of the printed sheets, found through fontconfig: DejaVu Sans for the texts and the
// cipher symbols (it has every one of them, drawn as outlines), its bold face for numbers and
// titles, DejaVu Sans Mono for the answers' rows. Each is checked to be the font asked for, and
// the symbol font to have a glyph for every symbol to be printed.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

constexpr const char* kTextFont = "DejaVu Sans";
constexpr const char* kBoldFont = "DejaVu Sans:bold";
constexpr const char* kMonoFont = "DejaVu Sans Mono";
constexpr const char* kSymbolFont = kTextFont;

struct SheetFonts {
  cairo_font_face_t* text = nullptr;
  cairo_font_face_t* bold = nullptr;
  cairo_font_face_t* mono = nullptr;
  cairo_font_face_t* symbol = nullptr;
};

// The installed font file that fontconfig gives for `name` (a fontconfig pattern such as
// "DejaVu Sans:bold"), or empty with `problem` set when it gives another family instead.
std::string FontFileFor(const char* name, std::string& problem);

// The code points of `wanted` that the font `name` has no glyph for.
std::vector<char32_t> GlyphsMissingFrom(const char* name, const std::vector<char32_t>& wanted);

// Loads the four faces; `symbols` are the code points the symbol font must have. False with
// `problem` set (nothing to free then).
bool LoadSheetFonts(const std::vector<char32_t>& symbols, SheetFonts& fonts, std::string& problem);
void FreeSheetFonts(SheetFonts& fonts);
