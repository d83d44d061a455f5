// SDL events into PC keystrokes and mouse reports, as tables: keys in every shift state, text
// from the layout, what Ctrl and Alt do to the text, the keypad with and without Num Lock,
// focus, and the mouse counted in mickeys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/window_input.h"

namespace {

SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  return e;
}

SDL_Event Motion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event Button(bool down, uint8_t button) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  return e;
}

SDL_Event Focus(bool gained, uint32_t at) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.timestamp = at;
  return e;
}

// Input of a window that has had the focus from the start.
WindowInput FocusedInput() {
  WindowInput input;
  input.focused = true;
  return input;
}

std::vector<PcKey> KeysOf(const std::vector<SDL_Event>& events, bool focused = true) {
  WindowInput input = FocusedInput();
  input.focused = focused;
  TranslatedInput out;
  for (const SDL_Event& e : events) TranslateEvent(input, e, out);
  return out.keys;
}

std::string Show(const std::vector<PcKey>& keys) {
  std::string s;
  for (PcKey k : keys) s += "(" + std::to_string(k.ch) + "," + std::to_string(k.scan) + ")";
  return s;
}

TEST(WindowInputTest, KeysGiveThePcsCharacterAndScanCodePairs) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::string keys;
  };
  const Case cases[] = {
      {"F1", {KeyDown(SDL_SCANCODE_F1, SDLK_F1)}, "(0,59)"},
      {"F10", {KeyDown(SDL_SCANCODE_F10, SDLK_F10)}, "(0,68)"},
      {"Shift+F1", {KeyDown(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT)}, "(0,84)"},
      {"Ctrl+F5", {KeyDown(SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL)}, "(0,98)"},
      {"Alt+F10", {KeyDown(SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT)}, "(0,113)"},
      {"F12", {KeyDown(SDL_SCANCODE_F12, SDLK_F12)}, "(0,134)"},
      {"Alt+F11", {KeyDown(SDL_SCANCODE_F11, SDLK_F11, KMOD_LALT)}, "(0,139)"},
      {"Up", {KeyDown(SDL_SCANCODE_UP, SDLK_UP)}, "(0,72)"},
      {"Ctrl+Left", {KeyDown(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL)}, "(0,115)"},
      {"Ins", {KeyDown(SDL_SCANCODE_INSERT, SDLK_INSERT)}, "(0,82)"},
      {"Del", {KeyDown(SDL_SCANCODE_DELETE, SDLK_DELETE)}, "(0,83)"},
      {"Home End PgUp PgDn",
       {KeyDown(SDL_SCANCODE_HOME, SDLK_HOME), KeyDown(SDL_SCANCODE_END, SDLK_END),
        KeyDown(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), KeyDown(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN)},
       "(0,71)(0,79)(0,73)(0,81)"},
      {"Enter", {KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN)}, "(13,28)"},
      {"keypad Enter", {KeyDown(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)}, "(13,28)"},
      {"Esc", {KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)}, "(27,1)"},
      {"Backspace", {KeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}, "(8,14)"},
      {"Ctrl+Backspace", {KeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL)}, "(127,14)"},
      {"Tab", {KeyDown(SDL_SCANCODE_TAB, SDLK_TAB)}, "(9,15)"},
      {"Shift+Tab", {KeyDown(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT)}, "(0,15)"},
      // Keypad: the editing keys without Num Lock (its centre is 76), digits as text with it.
      {"keypad 7, Num Lock off", {KeyDown(SDL_SCANCODE_KP_7, SDLK_KP_7)}, "(0,71)"},
      {"keypad 5, Num Lock off", {KeyDown(SDL_SCANCODE_KP_5, SDLK_KP_5)}, "(0,76)"},
      {"keypad . , Num Lock off", {KeyDown(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD)}, "(0,83)"},
      {"keypad 7, Num Lock on",
       {KeyDown(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM), Text("7")},
       "(55,0)"},
      // Characters come from the text: the layout decides (here a key that types a y).
      {"a", {KeyDown(SDL_SCANCODE_A, SDLK_a), Text("a")}, "(97,30)"},
      {"Shift+a", {KeyDown(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), Text("A")}, "(65,30)"},
      {"z key of a German layout", {KeyDown(SDL_SCANCODE_Z, SDLK_y), Text("y")}, "(121,44)"},
      {"space", {KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE), Text(" ")}, "(32,57)"},
      {"e acute", {Text("\xc3\xa9")}, "(130,0)"},
      {"no such glyph (euro sign)", {Text("\xe2\x82\xac")}, ""},
      {"two characters at once", {Text("ab")}, "(97,0)(98,0)"},
      // Alt and Ctrl: the PC's pairs, and the text the system adds is not typed.
      {"Alt+A", {KeyDown(SDL_SCANCODE_A, SDLK_a, KMOD_LALT), Text("a")}, "(0,30)"},
      {"Alt+M", {KeyDown(SDL_SCANCODE_M, SDLK_m, KMOD_LALT)}, "(0,50)"},
      {"Alt+1", {KeyDown(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), Text("1")}, "(0,120)"},
      {"Alt+0", {KeyDown(SDL_SCANCODE_0, SDLK_0, KMOD_LALT)}, "(0,129)"},
      {"Alt+=", {KeyDown(SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LALT)}, "(0,131)"},
      {"Ctrl+C", {KeyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL)}, "(3,46)"},
      {"Ctrl+[", {KeyDown(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL)}, "(27,26)"},
      {"AltGr+q types its character",
       {KeyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), Text("@")},
       "(64,16)"},
      {"text after Alt+A, then a plain key",
       {KeyDown(SDL_SCANCODE_A, SDLK_a, KMOD_LALT), Text("a"), KeyDown(SDL_SCANCODE_B, SDLK_b),
        Text("b")},
       "(0,30)(98,48)"},
      {"Alt+Enter is the window's full screen",
       {KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)},
       ""},
      {"Shift alone", {KeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT)}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(KeysOf(c.events)), c.keys) << c.what;
}

// The keypad with Ctrl gives the PC's Ctrl editing keys whether Num Lock is on or off (the BIOS's
// scan codes: Ctrl+Home 119, Ctrl+Up 141, ... Ctrl+Del 147, the centre key 143); with Alt it
// gives nothing (the PC takes Alt and keypad digits as a character code typed by number).
TEST(WindowInputTest, TheKeypadWithCtrlGivesTheCtrlEditingKeysUnderEitherNumLock) {
  struct KeypadCase {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint8_t ctrlScan;
  };
  const KeypadCase keypad[] = {
      {SDL_SCANCODE_KP_7, SDLK_KP_7, 119},           {SDL_SCANCODE_KP_8, SDLK_KP_8, 141},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 132},           {SDL_SCANCODE_KP_4, SDLK_KP_4, 115},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 143},           {SDL_SCANCODE_KP_6, SDLK_KP_6, 116},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, 117},           {SDL_SCANCODE_KP_2, SDLK_KP_2, 145},
      {SDL_SCANCODE_KP_3, SDLK_KP_3, 118},           {SDL_SCANCODE_KP_0, SDLK_KP_0, 146},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 147},
  };
  for (const KeypadCase& k : keypad) {
    for (uint16_t numLock : {uint16_t{KMOD_NONE}, uint16_t{KMOD_NUM}}) {
      const std::string what = std::string(SDL_GetScancodeName(k.scancode)) +
                               (numLock != 0 ? ", Num Lock on" : ", Num Lock off");
      EXPECT_EQ(Show(KeysOf({KeyDown(k.scancode, k.sym, numLock | KMOD_LCTRL)})),
                "(0," + std::to_string(k.ctrlScan) + ")")
          << "Ctrl+" << what;
      EXPECT_EQ(Show(KeysOf({KeyDown(k.scancode, k.sym, numLock | KMOD_LALT)})), "")
          << "Alt+" << what;
    }
  }
}

TEST(WindowInputTest, AltEnterTogglesFullScreenAndNothingIsTypedWithoutTheFocus) {
  WindowInput input = FocusedInput();
  TranslatedInput out;
  TranslateEvent(input, KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), out);
  EXPECT_TRUE(out.toggleFullScreen);
  EXPECT_TRUE(out.keys.empty());

  EXPECT_EQ(
      Show(KeysOf({KeyDown(SDL_SCANCODE_A, SDLK_a), Text("a"), KeyDown(SDL_SCANCODE_F9, SDLK_F9)},
                  false)),
      "");
}

TEST(WindowInputTest, TheMouseMovesOneCellPerEightPixelsOfMotion) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<MouseReport> reports;
  };
  using K = MouseReportKind;
  const Case cases[] = {
      // The pointer sits on the first pixel of its cell, as where a PC driver puts it.
      {"less than a cell", {Motion(7, 7)}, {}},
      {"one pixel up", {Motion(0, -1)}, {{K::Motion, 0, 0, -1}}},
      {"one cell right", {Motion(8, 0)}, {{K::Motion, 0, 1, 0}}},
      {"small steps add up",
       {Motion(5, 0), Motion(3, 0), Motion(0, 9)},
       {{K::Motion, 0, 1, 0}, {K::Motion, 0, 1, 1}}},
      {"up and left, below zero", {Motion(-1, -17)}, {{K::Motion, 0, -1, -3}}},
      {"two rows down at once", {Motion(0, 16)}, {{K::Motion, 0, 0, 2}}},
      {"a click where the pointer has moved",
       {Motion(24, 8), Button(true, SDL_BUTTON_LEFT), Button(false, SDL_BUTTON_LEFT)},
       {{K::Motion, 0, 3, 1}, {K::Press, kMouseLeft, 3, 1}, {K::Release, kMouseLeft, 3, 1}}},
      {"right and middle buttons",
       {Button(true, SDL_BUTTON_RIGHT), Button(true, SDL_BUTTON_MIDDLE)},
       {{K::Press, kMouseRight, 0, 0}}},
      {"an extra button is not a PC button", {Button(true, SDL_BUTTON_X1)}, {}},
  };
  for (const Case& c : cases) {
    WindowInput input = FocusedInput();
    TranslatedInput out;
    for (const SDL_Event& e : c.events) TranslateEvent(input, e, out);
    ASSERT_EQ(out.mouse.size(), c.reports.size()) << c.what;
    for (size_t i = 0; i < c.reports.size(); ++i) {
      EXPECT_EQ(out.mouse[i].kind, c.reports[i].kind) << c.what << " " << i;
      EXPECT_EQ(out.mouse[i].button, c.reports[i].button) << c.what << " " << i;
      EXPECT_EQ(out.mouse[i].column, c.reports[i].column) << c.what << " " << i;
      EXPECT_EQ(out.mouse[i].row, c.reports[i].row) << c.what << " " << i;
    }
  }
}

TEST(WindowInputTest, WheelAndLostFocusReachTheDriver) {
  WindowInput input = FocusedInput();
  TranslatedInput out;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  TranslateEvent(input, wheel, out);
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  TranslateEvent(input, wheel, out);
  TranslateEvent(input, Focus(false, 0), out);
  ASSERT_EQ(out.mouse.size(), 4u);
  EXPECT_EQ(out.mouse[0].kind, MouseReportKind::WheelDown);
  EXPECT_EQ(out.mouse[1].kind, MouseReportKind::WheelDown);
  EXPECT_EQ(out.mouse[2].kind, MouseReportKind::WheelDown);
  // Buttons held while the focus went: all up.
  EXPECT_EQ(out.mouse[3].kind, MouseReportKind::Release);
  EXPECT_EQ(out.mouse[3].button, -1);
}

// The mouse counts only while the window has the focus: motion, wheel and buttons with another
// window focused move nothing, and the click that brings the focus back (its press and its
// release) is not the program's. A button held across the focus change keeps the program from
// seeing half a click.
TEST(WindowInputTest, TheMouseCountsOnlyWhileTheWindowHasTheFocus) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  auto ButtonAt = [](bool down, uint8_t button, uint32_t at) {
    SDL_Event e = Button(down, button);
    e.button.timestamp = at;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::string reports;  // kinds: M motion, P press, R release, W wheel; button after P and R
  };
  const Case cases[] = {
      {"motion across the window while another has the focus",
       {Focus(false, 100), Motion(0, 16), Motion(40, 0), wheel},
       "R-1"},
      {"a click while another has the focus",
       {Focus(false, 100), ButtonAt(true, SDL_BUTTON_LEFT, 200),
        ButtonAt(false, SDL_BUTTON_LEFT, 250)},
       "R-1"},
      {"the click that gives the focus back, press first",
       {Focus(false, 100), ButtonAt(true, SDL_BUTTON_LEFT, 1000), Focus(true, 1001),
        ButtonAt(false, SDL_BUTTON_LEFT, 1080), ButtonAt(true, SDL_BUTTON_LEFT, 2000)},
       "R-1P0"},
      {"the click that gives the focus back, focus first",
       {Focus(false, 100), Focus(true, 1000), ButtonAt(true, SDL_BUTTON_RIGHT, 1010),
        ButtonAt(false, SDL_BUTTON_RIGHT, 1090), Motion(0, 8)},
       "R-1M"},
      {"a click well after the focus came back",
       {Focus(false, 100), Focus(true, 1000), ButtonAt(true, SDL_BUTTON_LEFT, 1000 + kFocusClickMs),
        ButtonAt(false, SDL_BUTTON_LEFT, 1400)},
       "R-1P0R0"},
      {"motion once the focus is back",
       {Focus(false, 100), Focus(true, 1000), Motion(0, 8)},
       "R-1M"},
  };
  for (const Case& c : cases) {
    WindowInput input = FocusedInput();
    TranslatedInput out;
    for (const SDL_Event& e : c.events) TranslateEvent(input, e, out);
    std::string got;
    for (const MouseReport& r : out.mouse) {
      switch (r.kind) {
        case MouseReportKind::Motion:
          got += "M";
          break;
        case MouseReportKind::Press:
          got += "P" + std::to_string(r.button);
          break;
        case MouseReportKind::Release:
          got += "R" + std::to_string(r.button);
          break;
        default:
          got += "W";
          break;
      }
    }
    EXPECT_EQ(got, c.reports) << c.what;
  }
}

// The middle button and Shift+Ctrl+V ask for a paste (the primary selection, the clipboard);
// Ctrl+V alone stays the PC's Ctrl+V. The pasted text is typed as the keys that type it.
TEST(WindowInputTest, PasteRequestsAndPastedTextAsKeys) {
  struct Request {
    const char* what;
    SDL_Event event;
    PasteSource source;
    std::string keys;
  };
  const Request requests[] = {
      {"middle button", Button(true, SDL_BUTTON_MIDDLE), PasteSource::PrimarySelection, ""},
      {"Shift+Ctrl+V", KeyDown(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL | KMOD_LSHIFT),
       PasteSource::Clipboard, ""},
      {"Ctrl+V", KeyDown(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL), PasteSource::None, "(22,47)"},
  };
  for (const Request& r : requests) {
    WindowInput input = FocusedInput();
    TranslatedInput out;
    TranslateEvent(input, r.event, out);
    EXPECT_EQ(out.paste, r.source) << r.what;
    EXPECT_EQ(Show(out.keys), r.keys) << r.what;
    EXPECT_TRUE(out.mouse.empty()) << r.what;
  }
  // Without the focus, no paste.
  WindowInput unfocused;
  TranslatedInput none;
  TranslateEvent(unfocused, Button(true, SDL_BUTTON_MIDDLE), none);
  EXPECT_EQ(none.paste, PasteSource::None);

  struct Text {
    const char* what;
    const char* text;
    std::string keys;
  };
  const Text texts[] = {
      {"letters and marks", "Ab.", "(65,30)(98,48)(46,52)"},
      {"line ends: LF, CR LF, CR", "a\nb\r\nc\rd",
       "(97,30)(13,28)(98,48)(13,28)(99,46)(13,28)(100,32)"},
      {"two line ends make two Enters", "\n\n", "(13,28)(13,28)"},
      {"a tab", "\t", "(9,15)"},
      {"control characters and what the code page lacks are dropped", "\x1b[2J\x07\xe2\x82\xac",
       "(91,26)(50,3)(74,36)"},
      {"e acute in code page 437", "\xc3\xa9", "(130,0)"},
  };
  for (const Text& t : texts) {
    TranslatedInput out;
    TranslatePastedText(t.text, out);
    EXPECT_EQ(Show(out.keys), t.keys) << t.what;
  }
}

}  // namespace
