// The window programs' settings read from the environment (each unknown value one complaint,
// the setting at its default), the VGA palette's sixteen colours, and the monochrome palettes'
// mapping of attributes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/window/window_palette.h"
#include "platform/window/window_settings.h"
#include "window/vga_colours.h"

namespace {

// Feeds small made-up environments to ReadWindowSettings and attribute bytes to LookOfAttribute,
// then compares the results field by field. The environment is a map behind a lookup callback, so
// a case needs no process variables set. Exact expectations stand in tables, and rules that hold
// for a whole range of attributes are checked in loops. The tests share no state, so their order
// does not matter.
TEST(WindowSettingsTest, KnownValuesAreTakenAndOthersReportedOnce) {
  struct Case {
    const char* what;
    // A name missing from the map reaches the reader as a null pointer, a name mapped to "" as an
    // empty string; both must leave the default without a complaint.
    std::map<std::string, std::string> env;
    WindowSettings want;
    // Compared as a whole vector, so the wording, the number and the order of the complaints all
    // count.
    std::vector<std::string> complaints;
  };
  // The scale cases sit on the edges: 16 is taken, 0 and 17 are refused, and "2x" is refused whole
  // instead of being read as 2. In the last case "Mono" fails because of its capital, yet the
  // palette is still Mono, since a refused name leaves NO_COLOR to decide.
  const Case cases[] = {
      {"nothing set", {}, {false, 0, WindowPalette::Vga, false, false}, {}},
      {"all set",
       {{"GLYPHO_PIXELS", "square"},
        {"GLYPHO_SCALE", "16"},
        {"GLYPHO_PALETTE", "amber"},
        {"GLYPHO_SOUND", "off"},
        {"GLYPHO_MOUSE", "off"}},
       {true, 16, WindowPalette::Amber, true, true},
       {}},
      {"empty values are not set",
       {{"GLYPHO_SCALE", ""}, {"GLYPHO_PALETTE", ""}, {"NO_COLOR", ""}},
       {false, 0, WindowPalette::Vga, false, false},
       {}},
      {"NO_COLOR chooses mono",
       {{"NO_COLOR", "1"}},
       {false, 0, WindowPalette::Mono, false, false},
       {}},
      {"a palette named wins over NO_COLOR",
       {{"NO_COLOR", "1"}, {"GLYPHO_PALETTE", "green"}},
       {false, 0, WindowPalette::Green, false, false},
       {}},
      {"scales out of range and not numbers",
       {{"GLYPHO_SCALE", "0"}},
       {false, 0, WindowPalette::Vga, false, false},
       {"GLYPHO_SCALE=0 is not a whole number from 1 to 16; ignored"}},
      {"a scale with a tail",
       {{"GLYPHO_SCALE", "2x"}},
       {false, 0, WindowPalette::Vga, false, false},
       {"GLYPHO_SCALE=2x is not a whole number from 1 to 16; ignored"}},
      {"too large a scale",
       {{"GLYPHO_SCALE", "17"}},
       {false, 0, WindowPalette::Vga, false, false},
       {"GLYPHO_SCALE=17 is not a whole number from 1 to 16; ignored"}},
      {"unknown words, with a control character shown escaped",
       {{"GLYPHO_PALETTE", "Mono"}, {"GLYPHO_SOUND", "\x1b[2J"}, {"NO_COLOR", "yes"}},
       {false, 0, WindowPalette::Mono, false, false},
       {"GLYPHO_PALETTE=Mono is not one of vga, mono, green, amber; ignored",
        "GLYPHO_SOUND=\\x1b[2J is not one of off, on; ignored"}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, because the reader fills it by reference and earlier complaints would
    // otherwise carry over.
    std::vector<std::string> complaints;
    WindowSettings got = ReadWindowSettings(
        [&](const char* name) -> const char* {
          auto found = c.env.find(name);
          // The pointer goes into the string held by the case's map, which outlives the call and
          // is not changed during it.
          return found == c.env.end() ? nullptr : found->second.c_str();
        },
        complaints);
    EXPECT_EQ(got.squarePixels, c.want.squarePixels) << c.what;
    EXPECT_EQ(got.scale, c.want.scale) << c.what;
    EXPECT_EQ(got.palette, c.want.palette) << c.what;
    EXPECT_EQ(got.soundOff, c.want.soundOff) << c.what;
    EXPECT_EQ(got.mouseOff, c.want.mouseOff) << c.what;
    EXPECT_EQ(complaints, c.complaints) << c.what;
  }
}

// As a monochrome adapter shows them, with the red of the colour screen's highlights underlined.
TEST(WindowPaletteTest, AttributesOnAMonochromeMonitor) {
  constexpr uint32_t N = 0xAAAAAA, B = 0xFFFFFF, K = 0x000000;
  struct Case {
    const char* what;
    // Foreground in the low four bits, background in bits 4 to 6: 0x4E is colour 14 on colour 4.
    uint8_t attr;
    CellLook want;
  };
  // Equal foreground and background hide the glyph, but the cell's background still differs: 0x11
  // leaves a black cell, 0x77 a lit one. 0x08 has the intensity bit set and still comes out
  // normal, not bright.
  const Case cases[] = {
      {"light grey on black: normal", 0x07, {N, K, true, false}},
      {"white on black: bright", 0x0F, {B, K, true, false}},
      {"yellow on blue: bright", 0x1E, {B, K, true, false}},
      {"light grey on blue: normal", 0x17, {N, K, true, false}},
      {"yellow on red, the highlight: bright, underlined", 0x4E, {B, K, true, true}},
      {"black on light grey: inverse", 0x70, {K, N, true, false}},
      {"black on cyan: inverse", 0x30, {K, N, true, false}},
      {"black on red: inverse, underlined", 0x40, {K, N, true, true}},
      {"dark grey on black: normal", 0x08, {N, K, true, false}},
      {"blue on blue: nothing shows", 0x11, {N, K, false, false}},
      {"light grey on light grey: an inverse blank", 0x77, {N, N, false, false}},
  };
  for (const Case& c : cases) {
    CellLook got = LookOfAttribute(WindowPalette::Mono, c.attr);
    EXPECT_EQ(got.fg, c.want.fg) << c.what;
    EXPECT_EQ(got.bg, c.want.bg) << c.what;
    EXPECT_EQ(got.glyphShown, c.want.glyphShown) << c.what;
    EXPECT_EQ(got.underline, c.want.underline) << c.what;
  }
  // Every attribute in every monochrome palette: black and the palette's two intensities, the
  // bright one the normal one made brighter in the same hue.
  for (WindowPalette palette : {WindowPalette::Mono, WindowPalette::Green, WindowPalette::Amber}) {
    MonitorColours monitor = MonitorColoursOf(palette);
    for (int channel = 0; channel < 3; ++channel) {
      const uint32_t normal = monitor.normal >> (8 * channel) & 0xFF;
      const uint32_t bright = monitor.bright >> (8 * channel) & 0xFF;
      // The ratio 3:2 is tested by cross-multiplying, which avoids rounding: 0xAA is 170 and 0xFF
      // is 255, and both products are 510. A channel that is 0 in both colours passes too.
      EXPECT_EQ(bright * 2, normal * 3) << int(palette) << " channel " << channel;
    }
    // Stops at 127, so bit 7 stays clear while all 16 foregrounds meet all 8 backgrounds.
    for (int attr = 0; attr < 128; ++attr) {
      CellLook look = LookOfAttribute(palette, static_cast<uint8_t>(attr));
      for (uint32_t colour : {look.fg, look.bg})
        EXPECT_TRUE(colour == 0 || colour == monitor.normal || colour == monitor.bright)
            << int(palette) << " " << attr << " " << std::hex << colour;
    }
  }
}

// The VGA palette: each of the sixteen colours as a foreground, the first eight as a background,
// and attribute bit 7 (blink on the PC) never brightening the background.
TEST(WindowPaletteTest, TheVgaPaletteIsTheVgasSixteenColours) {
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE("colour " + std::to_string(colour));
    const CellLook onBlack = LookOfAttribute(WindowPalette::Vga, static_cast<uint8_t>(colour));
    EXPECT_EQ(onBlack.fg, kVgaColours[colour]);
    EXPECT_EQ(onBlack.bg, 0x000000u);
    // Holds for colour 0 as well: black on black still counts as shown here, unlike equal colours
    // in the mono palette.
    EXPECT_TRUE(onBlack.glyphShown);
    EXPECT_FALSE(onBlack.underline);
    const int background = colour & 7;
    // Colours 8 to 15 repeat backgrounds 0 to 7: colour 9 gives background 1 and the attribute
    // 0x1F, and with bit 7 added 0x9F, which must have the same background.
    const auto behind = static_cast<uint8_t>(background << 4 | 0x0F);
    EXPECT_EQ(LookOfAttribute(WindowPalette::Vga, behind).bg, kVgaColours[background]);
    EXPECT_EQ(LookOfAttribute(WindowPalette::Vga, static_cast<uint8_t>(behind | 0x80)).bg,
              kVgaColours[background]);
  }
}

}  // namespace
