// The web page's keys (KeyboardEvent code and key) into PC keystrokes: the function keys in each
// shift state, the keys that make no character, characters through the layout's key into code
// page 437, Ctrl and Alt with letters and digits, the keypad with and without Num Lock, AltGr.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Mods {
  bool shift = false, ctrl = false, alt = false, altGraph = false, numLock = false;
};

std::vector<PcKey> Keys(const char* code, char32_t character, Mods m = {}) {
  return TranslateWebKey({code, character, m.shift, m.ctrl, m.alt, m.altGraph, m.numLock}).keys;
}

TEST(WebKeysTest, EachKeyGivesThePcKeystroke) {
  constexpr Mods kShift{true}, kCtrl{false, true}, kAlt{false, false, true};
  constexpr Mods kAltGr{false, true, true, true};  // AltGr comes as Ctrl and Alt with AltGraph
  constexpr Mods kNumLock{false, false, false, false, true};
  struct Case {
    const char* name;
    const char* code;
    char32_t character;
    Mods mods;
    std::vector<PcKey> want;
  };
  const std::vector<Case> cases = {
      {"F1", "F1", 0, {}, {{0, 59}}},
      {"F5 (the browser's reload)", "F5", 0, {}, {{0, 63}}},
      {"Shift+F5", "F5", 0, kShift, {{0, 88}}},
      {"Ctrl+F6", "F6", 0, kCtrl, {{0, 99}}},
      {"Alt+F9", "F9", 0, kAlt, {{0, 112}}},
      {"F10", "F10", 0, {}, {{0, 68}}},
      {"F11", "F11", 0, {}, {{0, 133}}},
      {"Up", "ArrowUp", 0, {}, {{0, 72}}},
      {"Ctrl+Left", "ArrowLeft", 0, kCtrl, {{0, 115}}},
      {"Esc", "Escape", 0, {}, {{27, 1}}},
      {"Enter", "Enter", 0, {}, {{13, 28}}},
      {"Ctrl+Enter", "Enter", 0, kCtrl, {{10, 28}}},
      {"Backspace", "Backspace", 0, {}, {{8, 14}}},
      {"Shift+Tab", "Tab", 0, kShift, {{0, 15}}},
      {"a", "KeyA", U'a', {}, {{'a', 30}}},
      {"A", "KeyA", U'A', kShift, {{'A', 30}}},
      {"a on a layout with q there", "KeyQ", U'a', {}, {{'a', 16}}},
      {"space", "Space", U' ', {}, {{' ', 57}}},
      {"é into code page 437", "Digit2", U'é', {}, {{0x82, 3}}},
      {"€ is not in code page 437", "KeyE", U'€', {}, {}},
      {"Ctrl+A", "KeyA", U'a', kCtrl, {{1, 30}}},
      {"Ctrl+Z by the layout's letter", "KeyY", U'z', kCtrl, {{26, 44}}},
      {"Alt+X", "KeyX", U'x', kAlt, {{0, 45}}},
      {"Alt+1", "Digit1", U'1', kAlt, {{0, 120}}},
      {"Alt+0", "Digit0", U'0', kAlt, {{0, 129}}},
      {"Ctrl+[", "BracketLeft", U'[', kCtrl, {{27, 26}}},
      {"AltGr+q types @ (German layout)", "KeyQ", U'@', kAltGr, {{'@', 16}}},
      {"keypad 8 without Num Lock", "Numpad8", 0, {}, {{0, 72}}},
      {"keypad 8 with Num Lock", "Numpad8", U'8', kNumLock, {{'8', 0}}},
      {"Shift alone", "ShiftLeft", 0, kShift, {}},
  };
  for (const Case& c : cases) {
    const std::vector<PcKey> got = Keys(c.code, c.character, c.mods);
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].ch, c.want[i].ch) << c.name;
      EXPECT_EQ(got[i].scan, c.want[i].scan) << c.name;
    }
  }
}

TEST(WebKeysTest, AltEnterAsksForFullScreenAndTypesNothing) {
  WebKeyResult got = TranslateWebKey({"Enter", 0, false, false, true, false, false});
  EXPECT_TRUE(got.toggleFullScreen);
  EXPECT_TRUE(got.keys.empty());
  EXPECT_FALSE(TranslateWebKey({"Enter", 0, false, false, false, false, false}).toggleFullScreen);
}

}  // namespace
