// Scripting key codes as the input that ReadKeyCode turns into them. The codes 128-133 are both
// mouse actions and code page characters (and the editor's fields take such characters), so
// there are two forms with names of their own: codes as mouse actions, and codes as characters.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "screen/key_codes.h"
#include "test_support/headless_fixture.h"

// Characters below 128 as typed, 128-133 as the mouse actions they stand for (movements beyond
// a dead zone of 2, clicks), the other codes as extended keys.
inline void ScriptCodeAsMouseAction(uint8_t code) {
  switch (code) {
    case MouseUp:
      ScriptMouseMove(0, -2);
      break;
    case MouseDown:
      ScriptMouseMove(0, 2);
      break;
    case MouseLeft:
      ScriptMouseMove(-3, 0);
      break;
    case MouseRight:
      ScriptMouseMove(3, 0);
      break;
    case MouseRightButton:
      ScriptClick(kMouseRight);
      break;
    case MouseLeftButton:
      ScriptClick(kMouseLeft);
      break;
    default:
      if (code < 128) {
        HeadlessScriptChar(code);
      } else {
        HeadlessScriptExtended(static_cast<uint8_t>(code - 128));
      }
  }
}

// Extended keys (F1-F10, the arrows and the other codes from KeyF1 up) as scan codes, every
// code below them as a typed character.
inline void ScriptCodeAsCharacter(uint8_t code) {
  if (code >= KeyF1) {
    HeadlessScriptExtended(static_cast<uint8_t>(code - 128));
  } else {
    HeadlessScriptChar(code);
  }
}

inline void ScriptCodesAsMouseActions(const std::vector<uint8_t>& codes) {
  for (uint8_t code : codes) ScriptCodeAsMouseAction(code);
}

inline void ScriptCodesAsCharacters(const std::vector<uint8_t>& codes) {
  for (uint8_t code : codes) ScriptCodeAsCharacter(code);
}
