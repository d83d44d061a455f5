// Waits that the user may cut short: as pauses of 100 ms, ended by a key (which is consumed) or
// by the right mouse button, and the mouse-driver calls they use. The wait sleeps until its end
// or until input arrives; it does not wake for each pause.
#include "screen/timed_wait.h"

#include <algorithm>

#include "platform/base/mouse.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "screen/screen.h"

namespace {

constexpr int64_t kPauseMs = 100;

int64_t NowMs() {
  return static_cast<int64_t>(ClockMicroseconds() / 1000);
}

}  // namespace

void ResetMouse() {
  if (mousePresent) MouseResetDriver();
}

bool RightButtonPressed() {
  const bool pressed = MouseTakePressCount(kMouseRight) > 0;
  ResetMouse();
  return pressed;
}

// As (ms div 100) - 1 pauses, so a value under 200 does not wait at all. A key or the right
// button ends the wait after the pause in progress, however long the wait was to be. Either is
// consumed: the key is read, and the right button's press counts no more, even while the button
// is still held, so the next key reader does not see it as a new press.
void TimedWait(int32_t ms) {
  ResetMouse();
  const int64_t pauses = ms / kPauseMs - 1;
  const int64_t startMs = NowMs();
  const int64_t endMs = startMs + std::max<int64_t>(pauses, 0) * kPauseMs;
  for (int64_t now = startMs; now < endMs; now = NowMs()) {
    const bool rightButton = mousePresent && RightButtonPressed();
    if (rightButton || KeyWaiting()) {
      // The end of the pause in progress (the first pause when the input was already there).
      const int64_t paused =
          std::max(kPauseMs, (now - startMs + kPauseMs - 1) / kPauseMs * kPauseMs);
      const int64_t pauseEnd = std::min(startMs + paused, endMs);
      if (pauseEnd > now) ClockWaitMs(static_cast<int>(pauseEnd - now));
      if (rightButton) MouseForgetHeld(kMouseRight);
      if (KeyWaiting()) ReadKeyCode();
      break;
    }
    const int64_t left = endMs - now;
    PollInput(static_cast<int>(std::min<int64_t>(left, 1 << 30)));
    // No time passed and nothing came (no terminal to wait on, or it changed size): wait a
    // pause's time the ordinary way rather than ask again at once.
    if (NowMs() == now && !KeyWaiting()) ClockWaitMs(static_cast<int>(std::min(left, kPauseMs)));
  }
  ResetMouse();
}
