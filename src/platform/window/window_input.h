// Keys and the mouse of a PC from SDL's events. Keys that make no character (function keys,
// arrows, the editing keys, the keypad without Num Lock, Enter, Esc, Tab, Backspace) and every
// key with Ctrl or the left Alt are taken from SDL's scan codes and keys and given the PC's
// character and scan code pair; characters come from SDL's text input, so that the keyboard
// layout (and its dead keys) decides them, and go into code page 437. The right Alt is left
// to the layout (AltGr). The mouse moves by its motion, as a PC mouse driver counts mickeys:
// kMickeysPerCell pixels of pointer motion move the driver's pointer one cell. The keys, the
// motion and the buttons count only while the window has the focus; the click that gives the
// focus back is the window manager's, not the program's. The middle button and Shift+Ctrl+V
// ask for a paste, whose text is typed as keys through the same translation as typed text.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/keyboard.h"

constexpr int kMickeysPerCell = 8;

// How long after the focus comes back a button press is taken as the click that brought it.
constexpr uint32_t kFocusClickMs = 250;

enum class PasteSource : uint8_t { None, Clipboard, PrimarySelection };

struct WindowInput {
  bool focused = false;          // the window has the keyboard focus (from the focus events)
  uint32_t focusGainedAt = 0;    // event time of the last focus gained
  bool focusGainedYet = false;   // the focus has come back at least once since the start
  uint8_t swallowedButtons = 0;  // bits of the buttons whose press was swallowed: not their release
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
  PasteSource paste = PasteSource::None;
};

// Adds what one SDL event means to out. Keys, text and the mouse count only while the window
// has the keyboard focus, as the focus events in input.focused say.
void TranslateEvent(WindowInput& input, const SDL_Event& event, TranslatedInput& out);

// Text pasted (UTF-8) as keys: characters in code page 437 with their keys' scan codes, a line
// end as Enter, a tab as Tab; other control characters and what the code page lacks are dropped.
void TranslatePastedText(const char* text, TranslatedInput& out);
