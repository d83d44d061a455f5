// Waiting for input: SDL's event wait with a timeout, so that an idle program sleeps; the only
// wake-ups of an idle program are the cursor's blink (none while the cursor is hidden). Events
// go through the translation into the key queue and the mouse driver. While the key queue is
// full, SDL keeps the key events (the other events are still taken), so nothing typed is lost;
// a paste's keys wait in the held keys the same way. Closing the window asks the program's
// question (end_of_run.h) at the first wait with no key waiting, so that keys typed before the
// close are the program's, not the answer.
#include <algorithm>
#include <string>

#include "platform/base/end_of_run.h"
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

// The most text a paste types.
constexpr size_t kLargestPaste = 1 << 16;

// The text of the clipboard or the primary selection (the other when that one is empty).
std::string PastedText(PasteSource source) {
  std::string text;
  for (int tries = 0; tries < 2 && text.empty(); ++tries) {
    bool clipboard = (source == PasteSource::Clipboard) == (tries == 0);
    char* got = clipboard ? SDL_GetClipboardText() : SDL_GetPrimarySelectionText();
    if (got != nullptr) text = got;
    SDL_free(got);
  }
  if (text.size() > kLargestPaste) text.resize(kLargestPaste);
  return text;
}

// The mouse moves by its motion: while the window has the focus the pointer is held in it and
// only its movement counts, as with a mouse on a PC.
void FollowFocus(bool focused) {
  if (MousePresent()) SDL_SetRelativeMouseMode(focused ? SDL_TRUE : SDL_FALSE);
}

// Takes one event in; true when it brought a key or a mouse report.
bool TakeEvent(const SDL_Event& event) {
  WindowSession& s = windowSession;
  if (event.type == SDL_QUIT) s.closeRequested = true;
  if (int sig = EndRequestOf(event); sig != 0) EndWindowRun(sig);
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        s.closeRequested = true;
        break;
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
  TranslatedInput in;
  TranslateEvent(s.input, event, in);
  if (in.toggleFullScreen) ToggleFullScreen();
  if (in.paste != PasteSource::None) TranslatePastedText(PastedText(in.paste).c_str(), in);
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

// A close of the window, answered once no key is waiting (or at once while its question is
// already showing: a second close leaves). True when the question said to go on.
bool AnswerCloseRequest() {
  WindowSession& s = windowSession;
  if (!s.closeRequested) return false;
  if (!s.askingBeforeClose && !(KeyQueueEmpty() && s.heldKeys.empty())) return false;
  s.closeRequested = false;
  if (s.askingBeforeClose) EndWindowRun(0);
  s.askingBeforeClose = true;
  const bool end = AskBeforeClosing();
  s.askingBeforeClose = false;
  if (end) EndWindowRun(0);
  return true;
}

}  // namespace

void PollInput(int timeoutMs) {
  if (!windowSession.started) return;
  if (AnswerCloseRequest()) return;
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
    if (AnswerCloseRequest()) return;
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
