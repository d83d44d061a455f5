// KeyboardEvent code and key into PC keystrokes, through the PC keys of key_rows.h and the scan
// codes of named_keys.h.
#include "platform/web/web_keys.h"

#include <cstring>

#include "platform/base/cp437_unicode.h"
#include "platform/base/key_rows.h"
#include "platform/base/named_keys.h"

namespace {

constexpr PcKey Ext(uint8_t scan) {
  return PcKey{0, scan};
}

constexpr uint8_t kScanNonUsBackslash = 86;  // the extra key beside the left Shift

// The browser's keys that make no character, by the PC key each is (key_rows.h).
struct RowKeyOf {
  const char* code;
  RowKey key;
};
constexpr RowKeyOf kRowKeys[] = {
    {"F1", RowKey::F1},
    {"F2", RowKey::F2},
    {"F3", RowKey::F3},
    {"F4", RowKey::F4},
    {"F5", RowKey::F5},
    {"F6", RowKey::F6},
    {"F7", RowKey::F7},
    {"F8", RowKey::F8},
    {"F9", RowKey::F9},
    {"F10", RowKey::F10},
    {"F11", RowKey::F11},
    {"F12", RowKey::F12},
    {"ArrowUp", RowKey::Up},
    {"ArrowDown", RowKey::Down},
    {"ArrowLeft", RowKey::Left},
    {"ArrowRight", RowKey::Right},
    {"Home", RowKey::Home},
    {"End", RowKey::End},
    {"PageUp", RowKey::PgUp},
    {"PageDown", RowKey::PgDn},
    {"Insert", RowKey::Ins},
    {"Delete", RowKey::Del},
    {"Escape", RowKey::Esc},
    {"Enter", RowKey::Enter},
    {"NumpadEnter", RowKey::KeypadEnter},
    {"Backspace", RowKey::Backspace},
    {"Tab", RowKey::Tab},
    {"Space", RowKey::Space},
    {"Numpad7", RowKey::Keypad7},
    {"Numpad8", RowKey::Keypad8},
    {"Numpad9", RowKey::Keypad9},
    {"Numpad4", RowKey::Keypad4},
    {"Numpad5", RowKey::Keypad5},
    {"Numpad6", RowKey::Keypad6},
    {"Numpad1", RowKey::Keypad1},
    {"Numpad2", RowKey::Keypad2},
    {"Numpad3", RowKey::Keypad3},
    {"Numpad0", RowKey::Keypad0},
    {"NumpadDecimal", RowKey::KeypadPoint},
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

using Shift = KeyShift;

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
  for (const RowKeyOf& row : kRowKeys) {
    if (!Is(event.code, row.code)) continue;
    // The keypad's editing keys only while Num Lock is off, or with Ctrl.
    if (row.key >= kFirstKeypadRowKey && event.numLock && shift != Shift::Ctrl) break;
    const PcKey key = PickKeystroke(KeyRowOf(row.key), shift);
    if (IsKeystroke(key)) {
      out.keys.push_back(key);
      return out;
    }
    break;  // a plain Space types its character below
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
