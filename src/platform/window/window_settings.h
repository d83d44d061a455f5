// The window programs' environment settings, read once at start. A value the programs do not
// know is reported (one line each, on standard error) and the setting keeps its default.
//   GLYPHO_PIXELS   "square": the 720 x 400 picture with square pixels; "4:3" (the default): the
//                   aspect of a PC monitor.
//   GLYPHO_SCALE    1-16: the picture at that whole scale, centred, however large the window;
//                   otherwise the picture fills the window, keeping its aspect.
//   GLYPHO_PALETTE  vga (the default), mono, green, amber; NO_COLOR set chooses mono.
//   GLYPHO_SOUND    off: the error tone's time passes in silence; on (the default).
//   GLYPHO_MOUSE    off: no mouse, as on a PC without a mouse driver; on (the default).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/window_palette.h"

constexpr int kLargestScale = 16;

struct WindowSettings {
  bool squarePixels = false;
  int scale = 0;  // 0: fill the window
  WindowPalette palette = WindowPalette::Vga;
  bool soundOff = false;
  bool mouseOff = false;
};

// Reads the settings through getEnv (nullptr for a setting not set); each complaint is one line
// without the program's name.
using EnvLookup = std::function<const char*(const char*)>;
WindowSettings ReadWindowSettings(const EnvLookup& getEnv, std::vector<std::string>& complaints);
