// Waiting for input: SDL's event wait with a timeout, so that an idle program sleeps; the only
// wake-ups of an idle program are the cursor's blink (none while the cursor is hidden). Events
// go through the translation into the key queue and the mouse driver. While the key queue is
// full, SDL keeps the key events (the other events are still taken), so nothing typed is lost.
#include <algorithm>

#include "platform/base/mouse.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/system/system_clock.h"
#include "platform/video.h"
#include "platform/window/window_state.h"

namespace {

// The shorter of two waits, where -1 means no limit.
int ShorterWait(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

// A timed wait while the key queue is full looks at the window's other events this often.
constexpr int kHeldLookMs = 50;

// Keys translated earlier go into the key queue as far as it has room; true when any went.
bool DeliverHeldKeys() {
  std::vector<PcKey>& held = windowSession.heldKeys;
  size_t n = std::min(held.size(), static_cast<size_t>(KeyQueueRoom()));
  for (size_t i = 0; i < n; ++i) KeyQueuePush(held[i]);
  held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
  return n > 0;
}

bool KeysHeld() {
  return !windowSession.heldKeys.empty() || KeyQueueRoom() == 0;
}

// The next event that is not a key's (key down or up, text typed); 0 when there is none.
int TakeOtherEvent(SDL_Event& event) {
  if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_KEYDOWN - 1) > 0) return 1;
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_TEXTINPUT + 1, SDL_LASTEVENT) > 0 ? 1 : 0;
}

// The mouse moves by its motion: while the window has the focus the pointer is held in it and
// only its movement counts, as with a mouse on a PC.
void FollowFocus(bool focused) {
  if (MousePresent()) SDL_SetRelativeMouseMode(focused ? SDL_TRUE : SDL_FALSE);
}

// Takes one event in; true when it brought a key or a mouse report.
bool TakeEvent(const SDL_Event& event) {
  WindowSession& s = windowSession;
  if (event.type == SDL_QUIT) EndAsHangup();
  if (int sig = EndRequestOf(event); sig != 0) EndWindowRun(sig);
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        EndAsHangup();
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        FollowFocus(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        FollowFocus(false);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        s.frameStale = true;
        break;
      default:
        break;
    }
  }
  bool focused = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  TranslatedInput in;
  TranslateEvent(s.input, event, focused, in);
  if (in.toggleFullScreen) ToggleFullScreen();
  for (PcKey key : in.keys) {
    if (windowSession.heldKeys.empty() && KeyQueueRoom() > 0) {
      KeyQueuePush(key);
    } else {
      windowSession.heldKeys.push_back(key);
    }
  }
  if (MousePresent()) {
    for (const MouseReport& report : in.mouse) MouseDriverFeed(report);
  }
  return !in.keys.empty() || (MousePresent() && !in.mouse.empty());
}

}  // namespace

void PollInput(int timeoutMs) {
  if (!windowSession.started) return;
  PresentScreen();
  int64_t deadline = timeoutMs < 0 ? -1 : ClockMs() + timeoutMs;
  for (;;) {
    if (DeliverHeldKeys() || (KeysHeld() && deadline < 0)) return;
    int left = -1;
    if (deadline >= 0) {
      int64_t now = ClockMs();
      left = now >= deadline ? 0 : static_cast<int>(deadline - now);
    }
    int wait = left;
    if (CursorBlinking()) wait = ShorterWait(wait, MsUntilBlinkChange(ClockMicroseconds()));

    SDL_Event event;
    bool arrived = false;
    if (!KeysHeld()) {
      int got = wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait);
      while (got != 0) {
        arrived = TakeEvent(event) || arrived;
        got = KeysHeld() ? TakeOtherEvent(event) : SDL_PollEvent(&event);
      }
    } else {
      // The key events stay queued in SDL, so its wait would return at once: sleep instead,
      // taking the window's other events between naps.
      SDL_PumpEvents();
      while (TakeOtherEvent(event) != 0) arrived = TakeEvent(event) || arrived;
      if (!arrived && wait > 0) SDL_Delay(static_cast<Uint32>(std::min(wait, kHeldLookMs)));
    }
    PresentScreen();  // the blink's new phase, or a window that wants drawing
    if (arrived) return;
    if (deadline >= 0 && ClockMs() >= deadline) return;
  }
}

void DiscardArrivedKeys() {
  if (!windowSession.started) return;
  windowSession.heldKeys.clear();
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
}
