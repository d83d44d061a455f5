// The key reader: keys and mouse actions turned into one-byte key codes, and the two
// type-ahead queries. Waiting blocks in the platform until input arrives; nothing spins.
#include "platform/base/mouse.h"
#include "platform/keyboard.h"
#include "screen/screen.h"

namespace {
constexpr int kParkColumn = 40;
constexpr int kParkRow = 13;
constexpr int kClickSettleMs = 200;

// The key code of an extended key (character 0) with scan code s; 0 when it has none.
uint8_t MapExtendedScan(uint8_t s) {
  bool plain = s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
               (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 ||
               (s >= 79 && s <= 127);
  if (plain) return static_cast<uint8_t>(128 + s);
  if (s >= 128 && s <= 140) return static_cast<uint8_t>(s + 6);
  return 0;
}

// One look at the mouse: a button held alone gives its code, movement of the pointer away
// from the parked cell replaces it. 0 when nothing happened. A button that has already given its
// code and is still held gives it again, but only when no key is waiting: terminals lose release
// reports, and a button that seems held for ever must not keep the keyboard from being read.
uint8_t PollMouse() {
  MouseStatus status = MouseGetStatus();
  // A terminal may report a quick click's press and release together, so a press counted since
  // the last look counts as the button being down.
  int presses[2] = {MouseTakePressCount(kMouseLeft), MouseTakePressCount(kMouseRight)};
  bool left = presses[kMouseLeft] > 0 || status.leftDown;
  bool right = presses[kMouseRight] > 0 || status.rightDown;
  uint8_t code = 0;
  int button = -1;
  if (left && !right) {
    code = MouseLeftButton;
    button = kMouseLeft;
  } else if (right && !left) {
    code = MouseRightButton;
    button = kMouseRight;
  }
  if (button >= 0 && presses[button] == 0 && MouseHeldReported(button) && !KeyQueueEmpty()) {
    code = 0;  // the key goes first; the button repeats at a later call
    button = -1;
  }
  if (button >= 0) {
    // One click gives one code: presses counted while the button settles are dropped.
    WaitMs(kClickSettleMs);
    MouseTakePressCount(button);
    MouseMarkHeldReported(button);
  }
  if (status.row >= kParkRow + 2) {
    code = MouseDown;
  } else if (status.row <= kParkRow - 2) {
    code = MouseUp;
  } else if (status.column > kParkColumn + horizontalDeadZone) {
    code = MouseRight;
  } else if (status.column < kParkColumn - horizontalDeadZone) {
    code = MouseLeft;
  }
  return code;
}
}  // namespace

bool KeyWaiting() {
  PollInput(0);
  return !KeyQueueEmpty();
}

void FlushKeyboard() {
  PollInput(0);
  KeyQueueClear();
  DiscardArrivedKeys();  // what the platform held back for want of room, and what is on its way
}

uint8_t ReadKeyCode() {
  if (mousePresent) {
    MouseSetPointer(kParkColumn, kParkRow);
    // Only a button that goes down from now on counts, as on the PC where the button state is
    // read while waiting; older presses are forgotten.
    MouseTakePressCount(kMouseLeft);
    MouseTakePressCount(kMouseRight);
  }
  for (;;) {
    if (mousePresent) {
      uint8_t code = PollMouse();
      if (code != 0) return code;
    }
    if (!KeyQueueEmpty()) break;
    PollInput(-1);
  }
  // Extended keys without a code are swallowed and the next key is read, from the keyboard
  // alone.
  for (;;) {
    PcKey key = KeyQueuePop();
    if (key.ch != 0) return key.ch;
    uint8_t code = MapExtendedScan(key.scan);
    if (code != 0) return code;
    while (KeyQueueEmpty()) PollInput(-1);
  }
}
