// Waits that the user may cut short: pauses of 100 ms, ended by a key (which is consumed) or by
// the right mouse button, and the mouse-driver calls they use.
#include "screen/timed_wait.h"

#include "platform/mouse.h"
#include "screen/screen.h"

void ResetMouse() {
  if (mousePresent) MouseResetDriver();
}

bool RightButtonPressed() {
  const bool pressed = MouseTakePressCount(kMouseRight) > 0;
  ResetMouse();
  return pressed;
}

// Makes (ms div 100) - 1 pauses, so a value under 200 does not wait at all. A key or the right
// button ends the wait after the pause in progress, however long the wait was to be. Either is
// consumed: the key is read, and the right button's press counts no more, even while the button
// is still held, so the next key reader does not see it as a new press.
void TimedWait(int32_t ms) {
  ResetMouse();
  const int32_t limit = ms / 100;
  for (int32_t step = 1; step < limit; ++step) {
    WaitMs(100);
    const bool rightButton = mousePresent && RightButtonPressed();
    if (rightButton) MouseForgetHeld(kMouseRight);
    bool stop = rightButton;
    if (KeyWaiting()) {
      stop = true;
      ReadKeyCode();
    }
    if (stop) break;
  }
  ResetMouse();
}
