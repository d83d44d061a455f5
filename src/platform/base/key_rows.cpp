// The rows of the keys that make no character, built from the scan codes of named_keys.h.
#include "platform/base/key_rows.h"

namespace {

constexpr PcKey kNone{0, 0};
constexpr PcKey Ext(uint8_t scan) {
  return PcKey{0, scan};
}

// An extended key's row, as the PC gives it alone and with Shift, Ctrl and Alt.
constexpr KeyRow Named(NamedKey key) {
  return KeyRow{NamedKeyStroke(key), NamedKeyStroke(key, kModShift), NamedKeyStroke(key, kModCtrl),
                NamedKeyStroke(key, kModAlt)};
}

// A keypad key while Num Lock is off: its editing key, but nothing with Alt.
constexpr KeyRow Keypad(NamedKey key) {
  KeyRow row = Named(key);
  row.alt = kNone;
  return row;
}

constexpr uint8_t kScanAltKeypadEnter = 166;

// In the order of RowKey.
constexpr KeyRow kRows[kRowKeyCount] = {
    Named(kF1),
    Named(kF2),
    Named(kF3),
    Named(kF4),
    Named(kF5),
    Named(kF6),
    Named(kF7),
    Named(kF8),
    Named(kF9),
    Named(kF10),
    Named(kF11),
    Named(kF12),
    Named(kUp),
    Named(kDown),
    Named(kLeft),
    Named(kRight),
    Named(kHome),
    Named(kEnd),
    Named(kPgUp),
    Named(kPgDn),
    Named(kIns),
    Named(kDel),
    {{27, kScanEsc}, {27, kScanEsc}, {27, kScanEsc}, Ext(kScanEsc)},
    {{13, kScanEnter}, {13, kScanEnter}, {10, kScanEnter}, Ext(kScanEnter)},
    {{13, kScanEnter}, {13, kScanEnter}, {10, kScanEnter}, Ext(kScanAltKeypadEnter)},
    {{8, kScanBackspace}, {8, kScanBackspace}, {127, kScanBackspace}, Ext(kScanBackspace)},
    {{9, kScanTab},
     NamedKeyStroke(kBackTab, kModShift),
     NamedKeyStroke(kBackTab, kModCtrl),
     NamedKeyStroke(kBackTab, kModAlt)},
    {kNone, kNone, {32, kScanSpace}, {32, kScanSpace}},  // alone, a character
    Keypad(kHome),
    Keypad(kUp),
    Keypad(kPgUp),
    Keypad(kLeft),
    Keypad(kCentre),
    Keypad(kRight),
    Keypad(kEnd),
    Keypad(kDown),
    Keypad(kPgDn),
    Keypad(kIns),
    Keypad(kDel),
};

}  // namespace

const KeyRow& KeyRowOf(RowKey key) {
  return kRows[static_cast<int>(key)];
}

PcKey PickKeystroke(const KeyRow& row, KeyShift shift) {
  switch (shift) {
    case KeyShift::Plain:
      return row.plain;
    case KeyShift::Shifted:
      return row.shift;
    case KeyShift::Ctrl:
      return row.ctrl;
    case KeyShift::Alt:
      return row.alt;
  }
  return kNone;
}
