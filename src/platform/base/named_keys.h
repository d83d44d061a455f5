// The PC keyboard's scan codes, each written once: the extended keys by name with the scan code
// each gives alone and with Shift, Ctrl or Alt, the character keys of the US layout, and the few
// of them that have a name of their own. Shared by every platform's input.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

// Scan codes of character keys that have a name of their own.
constexpr uint8_t kScanEsc = 1;
constexpr uint8_t kScanCtrl2 = 3;  // Ctrl+2 (and Ctrl+Space): an extended key on the PC
constexpr uint8_t kScanBackspace = 14;
constexpr uint8_t kScanTab = 15;
constexpr uint8_t kScanEnter = 28;
constexpr uint8_t kScanSpace = 57;
constexpr uint8_t kScanAlt1 = 120;  // Alt+1 .. Alt+9 are 120 .. 128
constexpr uint8_t kScanAlt0 = 129;
constexpr uint8_t kScanAltMinus = 130;
constexpr uint8_t kScanAltEquals = 131;

// The scan code of the US layout's key that types `ch` (with or without Shift); 0 when none does.
uint8_t ScanOfChar(uint8_t ch);

enum NamedKey : uint8_t {
  kHome,
  kUp,
  kPgUp,
  kLeft,
  kCentre,
  kRight,
  kEnd,
  kDown,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kBackTab,
  kNamedKeyCount
};

struct ModifiedScans {
  uint8_t plain, shift, ctrl, alt;
};

// The PC's BIOS gives Alt precedence over Ctrl, and Ctrl over Shift; 0 is a combination the PC
// keyboard does not deliver.
inline constexpr ModifiedScans kNamedScans[kNamedKeyCount] = {
    // plain, Shift, Ctrl, Alt
    {71, 71, 119, 151},              // Home
    {72, 72, 141, 152},              // Up
    {73, 73, 132, 153},              // PgUp
    {75, 75, 115, 155},              // Left
    {76, 76, 143, 0},                // keypad centre
    {77, 77, 116, 157},              // Right
    {79, 79, 117, 159},              // End
    {80, 80, 145, 160},              // Down
    {81, 81, 118, 161},              // PgDn
    {82, 82, 146, 162},              // Ins
    {83, 83, 147, 163},              // Del
    {59, 84, 94, 104},               // F1
    {60, 85, 95, 105},               // F2
    {61, 86, 96, 106},               // F3
    {62, 87, 97, 107},               // F4
    {63, 88, 98, 108},               // F5
    {64, 89, 99, 109},               // F6
    {65, 90, 100, 110},              // F7
    {66, 91, 101, 111},              // F8
    {67, 92, 102, 112},              // F9
    {68, 93, 103, 113},              // F10
    {133, 135, 137, 139},            // F11
    {134, 136, 138, 140},            // F12
    {kScanTab, kScanTab, 148, 165},  // Tab with Shift (Ctrl+Tab, Alt+Tab)
};

// Terminal modifier bits, as in the xterm parameter (value - 1).
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;
constexpr int kModMeta = 8;

// The scan code of `key` with the modifier bits `mods`; 0 when the PC keyboard has no such key.
constexpr uint8_t NamedKeyScan(NamedKey key, int mods = 0) {
  const ModifiedScans& scans = kNamedScans[key];
  if (mods & (kModAlt | kModMeta)) return scans.alt;
  if (mods & kModCtrl) return scans.ctrl;
  if (mods & kModShift) return scans.shift;
  return scans.plain;
}

// The keystroke of an extended key: character 0 and its scan code.
constexpr PcKey NamedKeyStroke(NamedKey key, int mods = 0) {
  return PcKey{0, NamedKeyScan(key, mods)};
}
