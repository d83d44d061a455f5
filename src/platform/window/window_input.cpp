// SDL events into PC keystrokes and mouse reports.
#include "platform/window/window_input.h"

#include "platform/base/cp437_unicode.h"
#include "platform/base/key_rows.h"
#include "platform/base/named_keys.h"

namespace {

constexpr int kMouseMiddle = 2;

constexpr PcKey Ext(uint8_t scan) {
  return PcKey{0, scan};
}

// SDL's keys that make no character, by the PC key each is (key_rows.h).
struct RowKeyOf {
  SDL_Scancode scancode;
  RowKey key;
};
constexpr RowKeyOf kRowKeys[] = {
    {SDL_SCANCODE_F1, RowKey::F1},
    {SDL_SCANCODE_F2, RowKey::F2},
    {SDL_SCANCODE_F3, RowKey::F3},
    {SDL_SCANCODE_F4, RowKey::F4},
    {SDL_SCANCODE_F5, RowKey::F5},
    {SDL_SCANCODE_F6, RowKey::F6},
    {SDL_SCANCODE_F7, RowKey::F7},
    {SDL_SCANCODE_F8, RowKey::F8},
    {SDL_SCANCODE_F9, RowKey::F9},
    {SDL_SCANCODE_F10, RowKey::F10},
    {SDL_SCANCODE_F11, RowKey::F11},
    {SDL_SCANCODE_F12, RowKey::F12},
    {SDL_SCANCODE_UP, RowKey::Up},
    {SDL_SCANCODE_DOWN, RowKey::Down},
    {SDL_SCANCODE_LEFT, RowKey::Left},
    {SDL_SCANCODE_RIGHT, RowKey::Right},
    {SDL_SCANCODE_HOME, RowKey::Home},
    {SDL_SCANCODE_END, RowKey::End},
    {SDL_SCANCODE_PAGEUP, RowKey::PgUp},
    {SDL_SCANCODE_PAGEDOWN, RowKey::PgDn},
    {SDL_SCANCODE_INSERT, RowKey::Ins},
    {SDL_SCANCODE_DELETE, RowKey::Del},
    {SDL_SCANCODE_ESCAPE, RowKey::Esc},
    {SDL_SCANCODE_RETURN, RowKey::Enter},
    {SDL_SCANCODE_KP_ENTER, RowKey::KeypadEnter},
    {SDL_SCANCODE_BACKSPACE, RowKey::Backspace},
    {SDL_SCANCODE_TAB, RowKey::Tab},
    {SDL_SCANCODE_SPACE, RowKey::Space},
    {SDL_SCANCODE_KP_7, RowKey::Keypad7},
    {SDL_SCANCODE_KP_8, RowKey::Keypad8},
    {SDL_SCANCODE_KP_9, RowKey::Keypad9},
    {SDL_SCANCODE_KP_4, RowKey::Keypad4},
    {SDL_SCANCODE_KP_5, RowKey::Keypad5},
    {SDL_SCANCODE_KP_6, RowKey::Keypad6},
    {SDL_SCANCODE_KP_1, RowKey::Keypad1},
    {SDL_SCANCODE_KP_2, RowKey::Keypad2},
    {SDL_SCANCODE_KP_3, RowKey::Keypad3},
    {SDL_SCANCODE_KP_0, RowKey::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, RowKey::KeypadPoint},
};

// The PC scan code of each letter's key, a to z.
uint8_t LetterScan(int letter) {
  return ScanOfChar(static_cast<uint8_t>('a' + letter));
}

using Shift = KeyShift;

Shift ShiftOf(uint16_t mod) {
  if (mod & KMOD_LALT) return Shift::Alt;
  if (mod & KMOD_CTRL) return Shift::Ctrl;
  if (mod & KMOD_SHIFT) return Shift::Shifted;
  return Shift::Plain;
}

// The PC scan code of a key that types a character, for the text it makes; 0 when unknown.
uint8_t ScanOfTypingKey(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return LetterScan(sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
    return ScanOfChar(static_cast<uint8_t>('1' + (sc - SDL_SCANCODE_1)));
  }
  // The other keys of the US layout, by the character each types.
  struct TypingKey {
    SDL_Scancode scancode;
    char ch;
  };
  static constexpr TypingKey kTypingKeys[] = {
      {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_MINUS, '-'},
      {SDL_SCANCODE_EQUALS, '='},
      {SDL_SCANCODE_LEFTBRACKET, '['},
      {SDL_SCANCODE_RIGHTBRACKET, ']'},
      {SDL_SCANCODE_SEMICOLON, ';'},
      {SDL_SCANCODE_APOSTROPHE, '\''},
      {SDL_SCANCODE_GRAVE, '`'},
      {SDL_SCANCODE_BACKSLASH, '\\'},
      {SDL_SCANCODE_COMMA, ','},
      {SDL_SCANCODE_PERIOD, '.'},
      {SDL_SCANCODE_SLASH, '/'},
      {SDL_SCANCODE_SPACE, ' '},
  };
  for (const TypingKey& key : kTypingKeys) {
    if (key.scancode == sc) return ScanOfChar(static_cast<uint8_t>(key.ch));
  }
  constexpr uint8_t kScanNonUsBackslash = 86;  // the extra key beside the left Shift
  return sc == SDL_SCANCODE_NONUSBACKSLASH ? kScanNonUsBackslash : 0;
}

// A key that goes down: the PC keystroke it gives, if any.
void TranslateKeyDown(WindowInput& input, const SDL_Keysym& keysym, TranslatedInput& out) {
  Shift shift = ShiftOf(keysym.mod);
  input.textIsNotTyped = shift == Shift::Ctrl || shift == Shift::Alt;
  input.lastScan = ScanOfTypingKey(keysym.scancode);

  if (shift == Shift::Alt &&
      (keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
    out.toggleFullScreen = true;
    return;
  }
  for (const RowKeyOf& row : kRowKeys) {
    if (row.scancode != keysym.scancode) continue;
    // The keypad's editing keys only while Num Lock is off, or with Ctrl.
    if (row.key >= kFirstKeypadRowKey && (keysym.mod & KMOD_NUM) != 0 && shift != Shift::Ctrl)
      break;
    PcKey key = PickKeystroke(KeyRowOf(row.key), shift);
    if (IsKeystroke(key)) out.keys.push_back(key);
    return;
  }
  if (shift != Shift::Ctrl && shift != Shift::Alt) return;  // the text input brings it

  // Shift+Ctrl+V: the clipboard's text, typed (the PC has no such key; Ctrl+V stays Ctrl+V).
  if (shift == Shift::Ctrl && (keysym.mod & KMOD_SHIFT) != 0 && keysym.sym == SDLK_v) {
    out.paste = PasteSource::Clipboard;
    return;
  }

  // Ctrl and Alt with a letter: the layout's letter decides which.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    int letter = keysym.sym - SDLK_a;
    uint8_t scan = LetterScan(letter);
    out.keys.push_back(shift == Shift::Alt ? Ext(scan)
                                           : PcKey{static_cast<uint8_t>(letter + 1), scan});
    return;
  }
  // Alt with the digit row, as the PC gives it: Alt+1 to Alt+9, Alt+0, Alt+- and Alt+=.
  if (shift == Shift::Alt) {
    if (keysym.scancode >= SDL_SCANCODE_1 && keysym.scancode <= SDL_SCANCODE_0) {
      out.keys.push_back(Ext(static_cast<uint8_t>(kScanAlt1 + keysym.scancode - SDL_SCANCODE_1)));
    } else if (keysym.scancode == SDL_SCANCODE_MINUS) {
      out.keys.push_back(Ext(kScanAltMinus));
    } else if (keysym.scancode == SDL_SCANCODE_EQUALS) {
      out.keys.push_back(Ext(kScanAltEquals));
    }
    return;
  }
  // Ctrl with [ \ ] gives the control characters 27, 28, 29.
  switch (keysym.sym) {
    case SDLK_LEFTBRACKET:
      out.keys.push_back(PcKey{27, ScanOfChar('[')});
      break;
    case SDLK_BACKSLASH:
      out.keys.push_back(PcKey{28, ScanOfChar('\\')});
      break;
    case SDLK_RIGHTBRACKET:
      out.keys.push_back(PcKey{29, ScanOfChar(']')});
      break;
    default:
      break;
  }
}

// Decodes UTF-8 text into code points, skipping malformed bytes.
template <typename Each>
void ForEachCodePoint(const char* text, Each each) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  while (*p != 0) {
    char32_t cp = *p;
    int more = cp < 0x80             ? 0
               : (cp & 0xE0) == 0xC0 ? 1
               : (cp & 0xF0) == 0xE0 ? 2
               : (cp & 0xF8) == 0xF0 ? 3
                                     : -1;
    ++p;
    if (more < 0) continue;
    if (more > 0) cp &= 0x3Fu >> more;
    bool broken = false;
    for (int i = 0; i < more; ++i) {
      if ((*p & 0xC0) != 0x80) {
        broken = true;
        break;
      }
      cp = cp << 6 | (*p++ & 0x3F);
    }
    if (!broken) each(cp);
  }
}

// Characters typed: each into its code page 437 byte; a character the code page lacks is
// dropped, as a PC keyboard cannot type it.
void TranslateText(WindowInput& input, const char* text, TranslatedInput& out) {
  if (input.textIsNotTyped) return;
  ForEachCodePoint(text, [&](char32_t cp) {
    int ch = UnicodeToCp437(cp);
    if (ch > 0) out.keys.push_back(PcKey{static_cast<uint8_t>(ch), input.lastScan});
  });
}

int FloorDiv(int64_t value, int by) {
  return static_cast<int>(value >= 0 ? value / by : -((-value + by - 1) / by));
}

MouseReport ReportAtPointer(const WindowInput& input, MouseReportKind kind, int button) {
  return MouseReport{kind, button, input.reportedColumn, input.reportedRow};
}

int ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kMouseLeft;
    case SDL_BUTTON_RIGHT:
      return kMouseRight;
    case SDL_BUTTON_MIDDLE:
      return kMouseMiddle;
    default:
      return -2;  // extra buttons: ignored
  }
}

}  // namespace

void TranslatePastedText(const char* text, TranslatedInput& out) {
  bool afterReturn = false;
  ForEachCodePoint(text, [&](char32_t cp) {
    const bool lineEnd = cp == U'\r' || cp == U'\n';
    if (cp == U'\n' && afterReturn) {
      afterReturn = false;  // CR LF is one line end
      return;
    }
    afterReturn = cp == U'\r';
    if (lineEnd) {
      out.keys.push_back(PcKey{13, kScanEnter});
    } else if (cp == U'\t') {
      out.keys.push_back(PcKey{9, kScanTab});
    } else if (cp >= 0x20) {
      int ch = UnicodeToCp437(cp);
      if (ch > 0)
        out.keys.push_back(PcKey{static_cast<uint8_t>(ch), ScanOfChar(static_cast<uint8_t>(ch))});
    }
  });
}

void TranslateEvent(WindowInput& input, const SDL_Event& event, TranslatedInput& out) {
  const bool focused = input.focused;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (focused) TranslateKeyDown(input, event.key.keysym, out);
      return;
    case SDL_TEXTINPUT:
      if (focused) TranslateText(input, event.text.text, out);
      return;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID || !focused) return;
      input.mickeysX += event.motion.xrel;
      input.mickeysY += event.motion.yrel;
      int column = FloorDiv(input.mickeysX, kMickeysPerCell);
      int row = FloorDiv(input.mickeysY, kMickeysPerCell);
      if (column == input.reportedColumn && row == input.reportedRow) return;
      input.reportedColumn = column;
      input.reportedRow = row;
      out.mouse.push_back(ReportAtPointer(input, MouseReportKind::Motion, 0));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      int button = ButtonOf(event.button.button);
      if (button < 0) return;
      const uint8_t bit = static_cast<uint8_t>(1u << button);
      if (event.type == SDL_MOUSEBUTTONUP) {
        // The release of a press that was not the program's is not the program's either.
        if ((input.swallowedButtons & bit) != 0) {
          input.swallowedButtons = static_cast<uint8_t>(input.swallowedButtons & ~bit);
          return;
        }
        if (!focused) return;
      } else {
        const bool focusClick =
            input.focusGainedYet && event.button.timestamp - input.focusGainedAt < kFocusClickMs;
        if (!focused || focusClick) {
          input.swallowedButtons = static_cast<uint8_t>(input.swallowedButtons | bit);
          return;
        }
        if (button == kMouseMiddle) {
          out.paste = PasteSource::PrimarySelection;
          input.swallowedButtons = static_cast<uint8_t>(input.swallowedButtons | bit);
          return;
        }
      }
      out.mouse.push_back(ReportAtPointer(
          input,
          event.type == SDL_MOUSEBUTTONDOWN ? MouseReportKind::Press : MouseReportKind::Release,
          button));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || !focused) return;
      int y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      for (int i = 0; i < (y > 0 ? y : -y); ++i)
        out.mouse.push_back(ReportAtPointer(
            input, y > 0 ? MouseReportKind::WheelUp : MouseReportKind::WheelDown, 0));
      return;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !input.focused) {
        input.focused = true;
        input.focusGainedYet = true;
        input.focusGainedAt = event.window.timestamp;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input.focused) {
        input.focused = false;
        // Buttons held when the focus goes are not seen going up: count them up now.
        out.mouse.push_back(ReportAtPointer(input, MouseReportKind::Release, -1));
      }
      return;
    default:
      return;
  }
}
