// Font look-up through fontconfig and the cairo faces made from the fonts it finds.
#include "glyphoprint/sheet_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of AddressSanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__. The
// tests are nested because a preprocessor without __has_feature could not parse its use in the
// same condition.
#define GLYPHO_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(GLYPHO_LEAK_CHECKED)
// fontconfig's start-up loses a few bytes of its configuration inside its XML parser, out of
// reach of any pointer: a sanitizer build would report them as a leak at every exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  // Keeps the sanitizer from listing the suppressions it used at exit.
  return "print_suppressions=0";
}
#endif

namespace {

// The font fontconfig chooses for `name`, or nullptr with `problem` set when its family is not
// the one asked for (fontconfig always offers something, often a font without our symbols).
FcPattern* MatchFont(const char* name, std::string& problem) {
  // FcInit does nothing when the configuration is already loaded, so each look-up can call it.
  if (FcInit() == FcFalse) {
    problem = "fontconfig could not be started";
    return nullptr;
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (pattern == nullptr) {
    problem = std::string("not a font name: ") + name;
    return nullptr;
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The substitutions above may have added other families to `pattern`, so the family asked for is
  // read from a fresh parse of the name.
  FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  FcChar8* wantedFamily = nullptr;
  FcPatternGetString(asked, FC_FAMILY, 0, &wantedFamily);
  bool found = false;
  FcChar8* family = nullptr;
  std::string offered;
  // A font may carry several family names, and one equal to the wanted name, in either case, is
  // enough. Only the family is compared: for "DejaVu Sans:bold" that is "DejaVu Sans". The first
  // name is kept for the message.
  for (int i = 0;
       match != nullptr && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (offered.empty()) offered = reinterpret_cast<const char*>(family);
    if (wantedFamily != nullptr && FcStrCmpIgnoreCase(family, wantedFamily) == 0) found = true;
  }
  // `wantedFamily` points into `asked`, so this must come after the comparison.
  FcPatternDestroy(asked);
  FcPatternDestroy(pattern);
  if (!found) {
    problem = std::string("the font ") + name + " is not installed" +
              (offered.empty() ? std::string() : " (fontconfig offers " + offered + ")") +
              "; on Debian it comes with fonts-dejavu-core";
    if (match != nullptr) FcPatternDestroy(match);
    return nullptr;
  }
  // The caller owns the pattern and must destroy it.
  return match;
}

std::string CodePointName(char32_t cp) {
  // Room for "U+", up to eight hexadecimal digits and the closing zero. Short values are padded to
  // four digits: 0x41 gives U+0041.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

cairo_font_face_t* FaceFor(const char* name, std::string& problem) {
  FcPattern* match = MatchFont(name, problem);
  if (match == nullptr) return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);  // the face keeps its own reference
  // cairo reports failure through the face's status, not through a null pointer.
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    problem = std::string("cairo cannot use the font ") + name;
    cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

}  // namespace

std::string FontFileFor(const char* name, std::string& problem) {
  FcPattern* match = MatchFont(name, problem);
  if (match == nullptr) return std::string();
  FcChar8* file = nullptr;
  std::string path;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The string belongs to the pattern, so it is copied before the pattern is destroyed.
    path = reinterpret_cast<const char*>(file);
  }
  FcPatternDestroy(match);
  return path;
}

std::vector<char32_t> GlyphsMissingFrom(const char* name, const std::vector<char32_t>& wanted) {
  std::string problem;
  FcPattern* match = MatchFont(name, problem);
  // A font that is not installed counts as lacking everything wanted; its message is dropped here,
  // and LoadSheetFonts looks the font up again to get it.
  if (match == nullptr) return wanted;
  FcCharSet* charset = nullptr;
  std::vector<char32_t> missing;
  const bool haveCharset = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch;
  for (char32_t cp : wanted) {
    if (!haveCharset || FcCharSetHasChar(charset, cp) == FcFalse) missing.push_back(cp);
  }
  FcPatternDestroy(match);
  return missing;
}

bool LoadSheetFonts(const std::vector<char32_t>& symbols, SheetFonts& fonts, std::string& problem) {
  // Old pointers are overwritten, not released, so `fonts` must own no faces on entry.
  fonts = SheetFonts{};
  const std::vector<char32_t> missing = GlyphsMissingFrom(kSymbolFont, symbols);
  if (!missing.empty()) {
    std::string list;
    for (char32_t cp : missing) list += (list.empty() ? "" : ", ") + CodePointName(cp);
    std::string why;
    // Missing glyphs may also mean that the whole font is missing, and this second look-up tells
    // the two apart.
    if (FontFileFor(kSymbolFont, why).empty()) {
      problem = why;
    } else {
      problem = std::string("the font ") + kSymbolFont + " has no glyph for " + list;
    }
    return false;
  }
  fonts.text = FaceFor(kTextFont, problem);
  // Each face is tried only if the one before it loaded. A null `mono` therefore stands for a
  // failure at any of the three, and `problem` still describes the first.
  if (fonts.text != nullptr) fonts.bold = FaceFor(kBoldFont, problem);
  if (fonts.bold != nullptr) fonts.mono = FaceFor(kMonoFont, problem);
  if (fonts.mono == nullptr) {
    FreeSheetFonts(fonts);
    return false;
  }
  // The symbol font is the text font, so the face is shared, with a reference of its own:
  // FreeSheetFonts releases all four alike. Another kSymbolFont would need its own FaceFor here.
  fonts.symbol = cairo_font_face_reference(fonts.text);
  return true;
}

void FreeSheetFonts(SheetFonts& fonts) {
  for (cairo_font_face_t* face : {fonts.text, fonts.bold, fonts.mono, fonts.symbol}) {
    if (face != nullptr) cairo_font_face_destroy(face);
  }
  // Clearing the pointers makes a second call harmless; the null test above lets a partly loaded
  // set be freed.
  fonts = SheetFonts{};
}
