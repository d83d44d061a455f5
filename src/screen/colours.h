// The 16 colours of the PC text screen, and the attribute byte of a colour pair.
#pragma once

#include <cstdint>

enum PcColour : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// 16 x bg + fg; each part is kept to its four bits so that a stray value cannot spill over.
constexpr uint8_t ColourAttr(int fg, int bg) {
  return static_cast<uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F));
}
