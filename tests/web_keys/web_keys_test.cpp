// The web page's keys (KeyboardEvent code and key) into PC keystrokes: the function keys in each
// shift state, the keys that make no character, characters through the layout's key into code
// page 437, Ctrl and Alt with letters and digits, the keypad with and without Num Lock, AltGr.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>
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

// The keypad with Ctrl gives the PC's Ctrl editing keys whether Num Lock is on or off (the BIOS's
// scan codes: Ctrl+Home 119, Ctrl+Up 141, ... Ctrl+Del 147, the centre key 143); with Alt it
// gives nothing (the PC takes Alt and keypad digits as a character code typed by number).
TEST(WebKeysTest, TheKeypadWithCtrlGivesTheCtrlEditingKeysUnderEitherNumLock) {
  struct KeypadCase {
    const char* code;
    char32_t digit;  // what the key types with Num Lock on
    uint8_t ctrlScan;
  };
  const KeypadCase keypad[] = {
      {"Numpad7", U'7', 119}, {"Numpad8", U'8', 141},       {"Numpad9", U'9', 132},
      {"Numpad4", U'4', 115}, {"Numpad5", U'5', 143},       {"Numpad6", U'6', 116},
      {"Numpad1", U'1', 117}, {"Numpad2", U'2', 145},       {"Numpad3", U'3', 118},
      {"Numpad0", U'0', 146}, {"NumpadDecimal", U'.', 147},
  };
  for (const KeypadCase& k : keypad) {
    for (bool numLock : {false, true}) {
      const std::string what = std::string(k.code) + (numLock ? ", Num Lock on" : ", Num Lock off");
      const char32_t character = numLock ? k.digit : 0;
      const std::vector<PcKey> ctrl = Keys(k.code, character, {false, true, false, false, numLock});
      ASSERT_EQ(ctrl.size(), 1u) << "Ctrl+" << what;
      EXPECT_EQ(ctrl[0].ch, 0) << "Ctrl+" << what;
      EXPECT_EQ(ctrl[0].scan, k.ctrlScan) << "Ctrl+" << what;
      EXPECT_TRUE(Keys(k.code, character, {false, false, true, false, numLock}).empty())
          << "Alt+" << what;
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
