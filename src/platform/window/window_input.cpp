// SDL events into PC keystrokes and mouse reports.
#include "platform/window/window_input.h"

#include "platform/cp437_unicode.h"

namespace {

struct KeyRow {
  SDL_Scancode scancode;
  PcKey plain, shift, ctrl, alt;  // {0, 0}: the combination gives nothing
};

constexpr PcKey kNone{0, 0};
constexpr PcKey Ext(uint8_t scan) {
  return PcKey{0, scan};
}

// The PC's keys that make no character, in each shift state.
const KeyRow kKeyRows[] = {
    {SDL_SCANCODE_F1, Ext(59), Ext(84), Ext(94), Ext(104)},
    {SDL_SCANCODE_F2, Ext(60), Ext(85), Ext(95), Ext(105)},
    {SDL_SCANCODE_F3, Ext(61), Ext(86), Ext(96), Ext(106)},
    {SDL_SCANCODE_F4, Ext(62), Ext(87), Ext(97), Ext(107)},
    {SDL_SCANCODE_F5, Ext(63), Ext(88), Ext(98), Ext(108)},
    {SDL_SCANCODE_F6, Ext(64), Ext(89), Ext(99), Ext(109)},
    {SDL_SCANCODE_F7, Ext(65), Ext(90), Ext(100), Ext(110)},
    {SDL_SCANCODE_F8, Ext(66), Ext(91), Ext(101), Ext(111)},
    {SDL_SCANCODE_F9, Ext(67), Ext(92), Ext(102), Ext(112)},
    {SDL_SCANCODE_F10, Ext(68), Ext(93), Ext(103), Ext(113)},
    {SDL_SCANCODE_F11, Ext(133), Ext(135), Ext(137), Ext(139)},
    {SDL_SCANCODE_F12, Ext(134), Ext(136), Ext(138), Ext(140)},
    {SDL_SCANCODE_UP, Ext(72), Ext(72), Ext(141), Ext(152)},
    {SDL_SCANCODE_DOWN, Ext(80), Ext(80), Ext(145), Ext(160)},
    {SDL_SCANCODE_LEFT, Ext(75), Ext(75), Ext(115), Ext(155)},
    {SDL_SCANCODE_RIGHT, Ext(77), Ext(77), Ext(116), Ext(157)},
    {SDL_SCANCODE_HOME, Ext(71), Ext(71), Ext(119), Ext(151)},
    {SDL_SCANCODE_END, Ext(79), Ext(79), Ext(117), Ext(159)},
    {SDL_SCANCODE_PAGEUP, Ext(73), Ext(73), Ext(132), Ext(153)},
    {SDL_SCANCODE_PAGEDOWN, Ext(81), Ext(81), Ext(118), Ext(161)},
    {SDL_SCANCODE_INSERT, Ext(82), Ext(82), Ext(146), Ext(162)},
    {SDL_SCANCODE_DELETE, Ext(83), Ext(83), Ext(147), Ext(163)},
    {SDL_SCANCODE_ESCAPE, {27, 1}, {27, 1}, {27, 1}, Ext(1)},
    {SDL_SCANCODE_RETURN, {13, 28}, {13, 28}, {10, 28}, Ext(28)},
    {SDL_SCANCODE_KP_ENTER, {13, 28}, {13, 28}, {10, 28}, Ext(166)},
    {SDL_SCANCODE_BACKSPACE, {8, 14}, {8, 14}, {127, 14}, Ext(14)},
    {SDL_SCANCODE_TAB, {9, 15}, Ext(15), Ext(148), Ext(165)},
    {SDL_SCANCODE_SPACE, kNone, kNone, {32, 57}, {32, 57}},
};

// The keypad while Num Lock is off: the editing keys (and the centre key, 76).
const KeyRow kKeypadRows[] = {
    {SDL_SCANCODE_KP_7, Ext(71), Ext(71), Ext(119), kNone},
    {SDL_SCANCODE_KP_8, Ext(72), Ext(72), Ext(141), kNone},
    {SDL_SCANCODE_KP_9, Ext(73), Ext(73), Ext(132), kNone},
    {SDL_SCANCODE_KP_4, Ext(75), Ext(75), Ext(115), kNone},
    {SDL_SCANCODE_KP_5, Ext(76), Ext(76), Ext(143), kNone},
    {SDL_SCANCODE_KP_6, Ext(77), Ext(77), Ext(116), kNone},
    {SDL_SCANCODE_KP_1, Ext(79), Ext(79), Ext(117), kNone},
    {SDL_SCANCODE_KP_2, Ext(80), Ext(80), Ext(145), kNone},
    {SDL_SCANCODE_KP_3, Ext(81), Ext(81), Ext(118), kNone},
    {SDL_SCANCODE_KP_0, Ext(82), Ext(82), Ext(146), kNone},
    {SDL_SCANCODE_KP_PERIOD, Ext(83), Ext(83), Ext(147), kNone},
};

// The PC scan code of each letter's key, a to z.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

enum class Shift : uint8_t { Plain, Shifted, Ctrl, Alt };

Shift ShiftOf(uint16_t mod) {
  if (mod & KMOD_LALT) return Shift::Alt;
  if (mod & KMOD_CTRL) return Shift::Ctrl;
  if (mod & KMOD_SHIFT) return Shift::Shifted;
  return Shift::Plain;
}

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

// The PC scan code of a key that types a character, for the text it makes; 0 when unknown.
uint8_t ScanOfTypingKey(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetterScan[sc - SDL_SCANCODE_A];
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<uint8_t>(2 + sc - SDL_SCANCODE_1);
  switch (sc) {
    case SDL_SCANCODE_0:
      return 11;
    case SDL_SCANCODE_MINUS:
      return 12;
    case SDL_SCANCODE_EQUALS:
      return 13;
    case SDL_SCANCODE_LEFTBRACKET:
      return 26;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 27;
    case SDL_SCANCODE_SEMICOLON:
      return 39;
    case SDL_SCANCODE_APOSTROPHE:
      return 40;
    case SDL_SCANCODE_GRAVE:
      return 41;
    case SDL_SCANCODE_BACKSLASH:
      return 43;
    case SDL_SCANCODE_COMMA:
      return 51;
    case SDL_SCANCODE_PERIOD:
      return 52;
    case SDL_SCANCODE_SLASH:
      return 53;
    case SDL_SCANCODE_SPACE:
      return 57;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 86;
    default:
      return 0;
  }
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
  for (const KeyRow& row : kKeyRows) {
    if (row.scancode != keysym.scancode) continue;
    PcKey key = Pick(row, shift);
    if (IsKey(key)) out.keys.push_back(key);
    return;
  }
  if ((keysym.mod & KMOD_NUM) == 0 || shift == Shift::Ctrl) {
    for (const KeyRow& row : kKeypadRows) {
      if (row.scancode != keysym.scancode) continue;
      PcKey key = Pick(row, shift);
      if (IsKey(key)) out.keys.push_back(key);
      return;
    }
  }
  if (shift != Shift::Ctrl && shift != Shift::Alt) return;  // the text input brings it

  // Ctrl and Alt with a letter: the layout's letter decides which.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    int letter = keysym.sym - SDLK_a;
    uint8_t scan = kLetterScan[letter];
    out.keys.push_back(shift == Shift::Alt ? Ext(scan)
                                           : PcKey{static_cast<uint8_t>(letter + 1), scan});
    return;
  }
  // Alt with the digit row, as the PC gives it: 1-9 are 120-128, 0 is 129, - 130, = 131.
  if (shift == Shift::Alt) {
    if (keysym.scancode >= SDL_SCANCODE_1 && keysym.scancode <= SDL_SCANCODE_0) {
      out.keys.push_back(Ext(static_cast<uint8_t>(120 + keysym.scancode - SDL_SCANCODE_1)));
    } else if (keysym.scancode == SDL_SCANCODE_MINUS) {
      out.keys.push_back(Ext(130));
    } else if (keysym.scancode == SDL_SCANCODE_EQUALS) {
      out.keys.push_back(Ext(131));
    }
    return;
  }
  // Ctrl with [ \ ] gives the control characters 27, 28, 29.
  switch (keysym.sym) {
    case SDLK_LEFTBRACKET:
      out.keys.push_back(PcKey{27, 26});
      break;
    case SDLK_BACKSLASH:
      out.keys.push_back(PcKey{28, 43});
      break;
    case SDLK_RIGHTBRACKET:
      out.keys.push_back(PcKey{29, 27});
      break;
    default:
      break;
  }
}

// Characters typed: each into its code page 437 byte; a character the code page lacks is
// dropped, as a PC keyboard cannot type it.
void TranslateText(WindowInput& input, const char* text, TranslatedInput& out) {
  if (input.textIsNotTyped) return;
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
    if (broken) continue;
    int ch = UnicodeToCp437(cp);
    if (ch > 0) out.keys.push_back(PcKey{static_cast<uint8_t>(ch), input.lastScan});
  }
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
      return 2;
    default:
      return -2;  // extra buttons: ignored
  }
}

}  // namespace

void TranslateEvent(WindowInput& input, const SDL_Event& event, bool focused,
                    TranslatedInput& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (focused) TranslateKeyDown(input, event.key.keysym, out);
      return;
    case SDL_TEXTINPUT:
      if (focused) TranslateText(input, event.text.text, out);
      return;
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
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
      if (button < -1) return;
      out.mouse.push_back(ReportAtPointer(
          input,
          event.type == SDL_MOUSEBUTTONDOWN ? MouseReportKind::Press : MouseReportKind::Release,
          button));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      int y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      for (int i = 0; i < (y > 0 ? y : -y); ++i)
        out.mouse.push_back(ReportAtPointer(
            input, y > 0 ? MouseReportKind::WheelUp : MouseReportKind::WheelDown, 0));
      return;
    }
    case SDL_WINDOWEVENT:
      // Buttons held when the focus goes are not seen going up: count them up now.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        out.mouse.push_back(ReportAtPointer(input, MouseReportKind::Release, -1));
      return;
    default:
      return;
  }
}
