// Attributes into colours: the VGA palette, or a monochrome monitor. The monochrome mapping is
// the terminal programs' without colours: dark on light is inverse, bright is the bright
// intensity, and the red background of every highlight and warning adds an underline, so that
// what only red marks on the colour screen still shows.
#include "platform/window/window_palette.h"

#include "platform/window/cell_pixels.h"

namespace {

constexpr uint8_t kForegroundMask = 0x0F;
constexpr uint8_t kBackgroundMask = 0x07;  // bit 7 (blink on the PC) is never set nor shown
constexpr uint8_t kBrightBit = 0x08;
constexpr int kRed = 4;
constexpr int kDarkGrey = 8;

// Brightness of the PC colours, to tell which side of a cell is the light one.
constexpr int kLuma[16] = {0, 19, 100, 119, 51, 70, 99, 170, 85, 104, 185, 204, 136, 155, 236, 255};
constexpr int kLightBackground = 99;  // green, brown, cyan and light grey are light

constexpr MonitorColours kWhiteMonitor{0xAAAAAA, 0xFFFFFF};
constexpr MonitorColours kGreenMonitor{0x00A800, 0x00FC00};
constexpr MonitorColours kAmberMonitor{0xA87000, 0xFCA800};
constexpr uint32_t kBlack = 0x000000;

}  // namespace

MonitorColours MonitorColoursOf(WindowPalette palette) {
  switch (palette) {
    case WindowPalette::Green:
      return kGreenMonitor;
    case WindowPalette::Amber:
      return kAmberMonitor;
    default:
      return kWhiteMonitor;
  }
}

CellLook LookOfAttribute(WindowPalette palette, uint8_t attr) {
  const int fg = attr & kForegroundMask;
  const int bg = (attr >> 4) & kBackgroundMask;
  if (palette == WindowPalette::Vga) return CellLook{kVgaPalette[fg], kVgaPalette[bg], true, false};

  const MonitorColours monitor = MonitorColoursOf(palette);
  CellLook look{monitor.normal, kBlack, true, bg == kRed};
  if (fg == bg) {
    // A character in its own background colour (a warning taken away) is not shown.
    look.glyphShown = false;
    if (kLuma[bg] >= kLightBackground) look.bg = monitor.normal;
  } else if (bg != 0 && kLuma[fg] < kLuma[bg]) {
    look = CellLook{kBlack, monitor.normal, true, bg == kRed};  // inverse
  } else if ((fg & kBrightBit) != 0 && !(bg == 0 && fg == kDarkGrey)) {
    look.fg = monitor.bright;
  }
  return look;
}
