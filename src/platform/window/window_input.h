// Keys and the mouse of a PC from SDL's events. Keys that make no character (function keys,
// arrows, the editing keys, the keypad without Num Lock, Enter, Esc, Tab, Backspace) and every
// key with Ctrl or the left Alt are taken from SDL's scan codes and keys and given the PC's
// character and scan code pair; characters come from SDL's text input, so that the keyboard
// layout (and its dead keys) decides them, and go into code page 437. The right Alt is left
// to the layout (AltGr). The mouse moves by its motion, as a PC mouse driver counts mickeys:
// kMickeysPerCell pixels of pointer motion move the driver's pointer one cell.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/keyboard.h"

constexpr int kMickeysPerCell = 8;

struct WindowInput {
  bool textIsNotTyped = false;  // the last key went down with Ctrl or Alt: its text is no character
  uint8_t lastScan = 0;         // PC scan code of the last key down, given to the text it typed
  int64_t mickeysX = 0;         // pointer motion summed since the start
  int64_t mickeysY = 0;
  int reportedColumn = 0;  // the cell last reported to the mouse driver (motion / 8)
  int reportedRow = 0;
};

struct TranslatedInput {
  std::vector<PcKey> keys;
  std::vector<MouseReport> mouse;
  bool toggleFullScreen = false;  // Alt+Enter
};

// Adds what one SDL event means to out. Keys and text count only while the window has the
// keyboard focus.
void TranslateEvent(WindowInput& input, const SDL_Event& event, bool focused, TranslatedInput& out);
