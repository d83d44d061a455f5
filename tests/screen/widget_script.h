// Test support for the widgets: scripting key codes as the keys or mouse actions that produce
// them, and running a widget until the script runs out so that its screen can be inspected.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "screen/key_codes.h"
#include "test_support/headless_fixture.h"

// A fresh headless machine (as StartHeadlessScreen).
inline void StartWidgetScreen(bool withMouse = false) {
  StartHeadlessScreen(withMouse);
}

// Scripts the key or mouse action that ReadKeyCode turns into `code`: characters as typed,
// 128-133 as mouse actions (movements beyond a dead zone of 2), other codes as extended keys.
inline void ScriptCode(uint8_t code) {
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

// Fixtures: a fresh machine for each test, without and with a mouse.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWidgetScreen(); }
};
class WidgetMouseTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWidgetScreen(true); }
};

inline void ScriptCodes(const std::vector<uint8_t>& codes) {
  for (uint8_t code : codes) ScriptCode(code);
}
