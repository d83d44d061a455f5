// KeyboardEvent code and key into PC keystrokes, through the PC scan codes of named_keys.h.
#include "platform/web/web_keys.h"

#include <cstring>

#include "platform/base/cp437_unicode.h"
#include "platform/base/named_keys.h"

namespace {

struct KeyRow {
  const char* code;
  PcKey plain, shift, ctrl, alt;  // {0, 0}: the combination gives nothing
};

constexpr PcKey kNone{0, 0};
constexpr PcKey Ext(uint8_t scan) {
  return PcKey{0, scan};
}

constexpr KeyRow Named(const char* code, NamedKey key) {
  return KeyRow{code, NamedKeyStroke(key), NamedKeyStroke(key, kModShift),
                NamedKeyStroke(key, kModCtrl), NamedKeyStroke(key, kModAlt)};
}

// A keypad key while Num Lock is off: its editing key, but nothing with Alt.
constexpr KeyRow Keypad(const char* code, NamedKey key) {
  KeyRow row = Named(code, key);
  row.alt = kNone;
  return row;
}

constexpr uint8_t kScanAltKeypadEnter = 166;
constexpr uint8_t kScanNonUsBackslash = 86;  // the extra key beside the left Shift

// The PC's keys that make no character, in each shift state.
constexpr KeyRow kKeyRows[] = {
    Named("F1", kF1),
    Named("F2", kF2),
    Named("F3", kF3),
    Named("F4", kF4),
    Named("F5", kF5),
    Named("F6", kF6),
    Named("F7", kF7),
    Named("F8", kF8),
    Named("F9", kF9),
    Named("F10", kF10),
    Named("F11", kF11),
    Named("F12", kF12),
    Named("ArrowUp", kUp),
    Named("ArrowDown", kDown),
    Named("ArrowLeft", kLeft),
    Named("ArrowRight", kRight),
    Named("Home", kHome),
    Named("End", kEnd),
    Named("PageUp", kPgUp),
    Named("PageDown", kPgDn),
    Named("Insert", kIns),
    Named("Delete", kDel),
    {"Escape", {27, kScanEsc}, {27, kScanEsc}, {27, kScanEsc}, Ext(kScanEsc)},
    {"Enter", {13, kScanEnter}, {13, kScanEnter}, {10, kScanEnter}, Ext(kScanEnter)},
    {"NumpadEnter", {13, kScanEnter}, {13, kScanEnter}, {10, kScanEnter}, Ext(kScanAltKeypadEnter)},
    {"Backspace",
     {8, kScanBackspace},
     {8, kScanBackspace},
     {127, kScanBackspace},
     Ext(kScanBackspace)},
    {"Tab",
     {9, kScanTab},
     NamedKeyStroke(kBackTab, kModShift),
     NamedKeyStroke(kBackTab, kModCtrl),
     NamedKeyStroke(kBackTab, kModAlt)},
    {"Space", kNone, kNone, {32, kScanSpace}, {32, kScanSpace}},
};

// The keypad while Num Lock is off: the editing keys (and the centre key).
constexpr KeyRow kKeypadRows[] = {
    Keypad("Numpad7", kHome), Keypad("Numpad8", kUp),        Keypad("Numpad9", kPgUp),
    Keypad("Numpad4", kLeft), Keypad("Numpad5", kCentre),    Keypad("Numpad6", kRight),
    Keypad("Numpad1", kEnd),  Keypad("Numpad2", kDown),      Keypad("Numpad3", kPgDn),
    Keypad("Numpad0", kIns),  Keypad("NumpadDecimal", kDel),
};

// The keys of the US layout that type a character, by the character each types unshifted.
struct TypingKey {
  const char* code;
  char ch;
};
constexpr TypingKey kTypingKeys[] = {
    {"Minus", '-'},     {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'},   {"Backslash", '\\'},
    {"Comma", ','},     {"Period", '.'}, {"Slash", '/'},       {"Space", ' '},
};

enum class Shift : uint8_t { Plain, Shifted, Ctrl, Alt };

PcKey Pick(const KeyRow& row, Shift shift) {
  switch (shift) {
    case Shift::Plain:
      return row.plain;
    case Shift::Shifted:
      return row.shift;
    case Shift::Ctrl:
      return row.ctrl;
    case Shift::Alt:
      return row.alt;
  }
  return kNone;
}

bool IsKey(PcKey key) {
  return key.ch != 0 || key.scan != 0;
}

bool Is(const std::string& code, const char* name) {
  return code == name;
}

// "KeyA".."KeyZ": 0-25; -1 for any other code.
int LetterOfCode(const std::string& code) {
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
    return code[3] - 'A';
  return -1;
}

// "Digit0".."Digit9": the digit; -1 for any other code.
int DigitOfCode(const std::string& code) {
  if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
    return code[5] - '0';
  return -1;
}

// The PC scan code of a key that types a character, for the text it makes; 0 when unknown.
uint8_t ScanOfTypingKey(const std::string& code) {
  if (int letter = LetterOfCode(code); letter >= 0)
    return ScanOfChar(static_cast<uint8_t>('a' + letter));
  if (int digit = DigitOfCode(code); digit >= 0)
    return ScanOfChar(static_cast<uint8_t>('0' + digit));
  for (const TypingKey& key : kTypingKeys)
    if (Is(code, key.code)) return ScanOfChar(static_cast<uint8_t>(key.ch));
  return Is(code, "IntlBackslash") ? kScanNonUsBackslash : 0;
}

}  // namespace

WebKeyResult TranslateWebKey(const WebKeyEvent& event) {
  WebKeyResult out;
  const bool ctrl = event.ctrl && !event.altGraph;
  const bool alt = event.alt && !event.altGraph;
  const Shift shift = alt           ? Shift::Alt
                      : ctrl        ? Shift::Ctrl
                      : event.shift ? Shift::Shifted
                                    : Shift::Plain;
  if (shift == Shift::Alt && (Is(event.code, "Enter") || Is(event.code, "NumpadEnter"))) {
    out.toggleFullScreen = true;
    return out;
  }
  for (const KeyRow& row : kKeyRows) {
    if (!Is(event.code, row.code)) continue;
    if (PcKey key = Pick(row, shift); IsKey(key)) out.keys.push_back(key);
    if (IsKey(row.plain) || shift == Shift::Ctrl || shift == Shift::Alt) return out;
    break;  // a plain Space types its character below
  }
  if (!event.numLock || shift == Shift::Ctrl) {
    for (const KeyRow& row : kKeypadRows) {
      if (!Is(event.code, row.code)) continue;
      if (PcKey key = Pick(row, shift); IsKey(key)) out.keys.push_back(key);
      return out;
    }
  }
  if (shift == Shift::Ctrl || shift == Shift::Alt) {
    // Ctrl and Alt with a letter: the layout's letter decides which.
    char32_t c = event.character;
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    if (c >= U'a' && c <= U'z') {
      const int letter = static_cast<int>(c - U'a');
      const uint8_t scan = ScanOfChar(static_cast<uint8_t>('a' + letter));
      out.keys.push_back(shift == Shift::Alt ? Ext(scan)
                                             : PcKey{static_cast<uint8_t>(letter + 1), scan});
      return out;
    }
    if (shift == Shift::Alt) {
      // Alt with the digit row, as the PC gives it: Alt+1 to Alt+9, Alt+0, Alt+- and Alt+=.
      if (int digit = DigitOfCode(event.code); digit >= 0) {
        out.keys.push_back(
            Ext(digit == 0 ? kScanAlt0 : static_cast<uint8_t>(kScanAlt1 + digit - 1)));
      } else if (Is(event.code, "Minus")) {
        out.keys.push_back(Ext(kScanAltMinus));
      } else if (Is(event.code, "Equal")) {
        out.keys.push_back(Ext(kScanAltEquals));
      }
      return out;
    }
    // Ctrl with [ \ ] gives the control characters 27, 28, 29.
    if (c == U'[') out.keys.push_back(PcKey{27, ScanOfChar('[')});
    if (c == U'\\') out.keys.push_back(PcKey{28, ScanOfChar('\\')});
    if (c == U']') out.keys.push_back(PcKey{29, ScanOfChar(']')});
    return out;
  }
  // A character typed: into its code page 437 byte; one the code page lacks is dropped, as a PC
  // keyboard cannot type it.
  if (event.character != 0) {
    const int ch = UnicodeToCp437(event.character);
    if (ch > 0) out.keys.push_back(PcKey{static_cast<uint8_t>(ch), ScanOfTypingKey(event.code)});
  }
  return out;
}
