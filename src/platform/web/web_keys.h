// Keys of the browser's KeyboardEvent into PC keystrokes, as the window platform takes SDL's:
// keys that make no character (function keys, arrows, the editing keys, the keypad without
// Num Lock, Enter, Esc, Tab, Backspace) and every key with Ctrl or Alt are taken from the
// event's `code` (the key's place) and given the PC's character and scan code pair; characters
// come from its `key`, so that the keyboard layout (and its dead keys) decides them, and go into
// code page 437. AltGr is left to the layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"

struct WebKeyEvent {
  std::string code;    // KeyboardEvent.code: "KeyA", "F5", "Numpad7", "ArrowUp"
  char32_t character;  // KeyboardEvent.key when it is one character; 0 otherwise
  bool shift, ctrl, alt;
  bool altGraph;  // getModifierState("AltGraph"): Ctrl and Alt are the layout's
  bool numLock;   // getModifierState("NumLock")
};

struct WebKeyResult {
  std::vector<PcKey> keys;
  bool toggleFullScreen = false;  // Alt+Enter
};

WebKeyResult TranslateWebKey(const WebKeyEvent& event);
