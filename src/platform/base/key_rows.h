// The PC keystroke of each key that makes no character (function keys, arrows, the editing
// keys, Esc, Enter, Backspace, Tab, the keypad's editing keys without Num Lock), alone and with
// Shift, Ctrl or Alt, as the PC's BIOS gives them. Shared by the platforms that see keys rather
// than characters (the SDL window, the web page); each maps its own key names onto these.
#pragma once

#include <cstdint>

#include "platform/base/named_keys.h"

struct KeyRow {
  PcKey plain, shift, ctrl, alt;  // {0, 0}: the combination gives nothing
};

enum class RowKey : uint8_t {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Esc,
  Enter,
  KeypadEnter,
  Backspace,
  Tab,
  Space,
  // The keypad while Num Lock is off (and with Ctrl): its editing keys and the centre key.
  Keypad7,
  Keypad8,
  Keypad9,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad0,
  KeypadPoint,
};
constexpr int kRowKeyCount = static_cast<int>(RowKey::KeypadPoint) + 1;

// The first keypad key: the rows from here on count only while Num Lock is off, or with Ctrl.
constexpr RowKey kFirstKeypadRowKey = RowKey::Keypad7;

const KeyRow& KeyRowOf(RowKey key);

enum class KeyShift : uint8_t { Plain, Shifted, Ctrl, Alt };

// The keystroke of the row in that shift state.
PcKey PickKeystroke(const KeyRow& row, KeyShift shift);

inline bool IsKeystroke(PcKey key) {
  return key.ch != 0 || key.scan != 0;
}
