// The looks of the window's screen: the VGA's 16 colours, or a monochrome monitor in white,
// green or amber, where each attribute is shown as a monochrome adapter shows it (normal, bright,
// inverse and underlined, in black and two intensities of the monitor's one colour).
#pragma once

#include <cstdint>

enum class WindowPalette : uint8_t { Vga, Mono, Green, Amber };

// How one attribute is drawn: colours as 0xRRGGBB.
struct CellLook {
  uint32_t fg;
  uint32_t bg;
  bool glyphShown;  // false: the cell shows only its background
  bool underline;
};

CellLook LookOfAttribute(WindowPalette palette, uint8_t attr);

// The two intensities of a monochrome palette (unused for the VGA one).
struct MonitorColours {
  uint32_t normal;
  uint32_t bright;
};
MonitorColours MonitorColoursOf(WindowPalette palette);

// The scan line a monochrome adapter underlines (of 16).
constexpr int kUnderlineScanLine = 14;
