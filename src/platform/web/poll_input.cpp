// Waiting for input: the page's events (queued by its handlers) go through the key translation
// into the key queue and the mouse driver; with none queued the program sleeps on a promise that
// the next event or the timeout resolves, so that an idle page runs nothing. The only wake-ups
// of an idle program are the cursor's blink, and none while the cursor is hidden or the tab is
// not shown. While the key queue is full, translated keys wait in the held keys.
#include <algorithm>

#include "platform/base/end_of_run.h"
#include "platform/base/mouse.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_state.h"

namespace {

int ShorterWait(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

int64_t NowMs() {
  return static_cast<int64_t>(ClockMicroseconds() / 1000);
}

bool DeliverHeldKeys() {
  std::vector<PcKey>& held = webSession.heldKeys;
  size_t n = std::min(held.size(), static_cast<size_t>(KeyQueueRoom()));
  for (size_t i = 0; i < n; ++i) KeyQueuePush(held[i]);
  held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
  return n > 0;
}

bool KeysHeld() {
  return !webSession.heldKeys.empty() || KeyQueueRoom() == 0;
}

bool CursorBlinking() {
  return videoCursorShape != CursorShape::Hidden && !PageHidden();
}

int FloorDiv(int64_t value, int by) {
  return static_cast<int>(value >= 0 ? value / by : -((-value + by - 1) / by));
}

MouseReport AtPointer(MouseReportKind kind, int button) {
  return MouseReport{kind, button, webSession.reportedColumn, webSession.reportedRow};
}

// One event into keys and mouse reports; true when it brought any. Keys are dropped when
// takeKeys is false.
bool TakeEvent(const WebEventRecord& e, bool takeKeys) {
  WebSession& s = webSession;
  switch (static_cast<WebEventKind>(e.kind)) {
    case WebEventKind::Key: {
      if (!takeKeys) return false;
      WebKeyEvent key{e.code,
                      static_cast<char32_t>(e.character),
                      (e.mods & kWebModShift) != 0,
                      (e.mods & kWebModCtrl) != 0,
                      (e.mods & kWebModAlt) != 0,
                      (e.mods & kWebModAltGraph) != 0,
                      (e.mods & kWebModNumLock) != 0};
      WebKeyResult got = TranslateWebKey(key);
      if (got.toggleFullScreen) PageToggleFullScreen();
      for (PcKey k : got.keys) {
        if (s.heldKeys.empty() && KeyQueueRoom() > 0) {
          KeyQueuePush(k);
        } else {
          s.heldKeys.push_back(k);
        }
      }
      return !got.keys.empty();
    }
    case WebEventKind::Motion: {
      if (!MousePresent()) return false;
      s.mickeysX += e.dx;
      s.mickeysY += e.dy;
      int column = FloorDiv(s.mickeysX, kWebMickeysPerCell);
      int row = FloorDiv(s.mickeysY, kWebMickeysPerCell);
      if (column == s.reportedColumn && row == s.reportedRow) return false;
      s.reportedColumn = column;
      s.reportedRow = row;
      MouseDriverFeed(AtPointer(MouseReportKind::Motion, 0));
      return true;
    }
    case WebEventKind::Press:
    case WebEventKind::Release:
      if (!MousePresent()) return false;
      MouseDriverFeed(AtPointer(static_cast<WebEventKind>(e.kind) == WebEventKind::Press
                                    ? MouseReportKind::Press
                                    : MouseReportKind::Release,
                                e.button));
      return true;
    case WebEventKind::Wheel:
      if (!MousePresent() || e.dy == 0) return false;
      MouseDriverFeed(
          AtPointer(e.dy < 0 ? MouseReportKind::WheelUp : MouseReportKind::WheelDown, 0));
      return true;
    case WebEventKind::ReleaseAll:
      // The pointer lock let go (Esc, or the tab left): buttons held are not seen going up.
      if (!MousePresent()) return false;
      MouseDriverFeed(AtPointer(MouseReportKind::Release, -1));
      return true;
    case WebEventKind::None:
      break;
  }
  return false;
}

bool TakeQueuedEvents() {
  bool arrived = false;
  WebEventRecord e{};
  while (PageTakeEvent(e)) arrived = TakeEvent(e, true) || arrived;
  return arrived;
}

// The page asks before it is left while the program holds work a close would lose (the
// player's letters, the editor's files): it cannot ask the program's own question then.
void FollowWorkAtClose() {
  const bool warn = WorkAtClose();
  if (warn == webSession.warningBeforeLeaving) return;
  webSession.warningBeforeLeaving = warn;
  PageWarnBeforeLeaving(warn);
}

}  // namespace

void PollInput(int timeoutMs) {
  if (!webSession.started) return;
  FollowWorkAtClose();
  PresentScreen();
  const int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  for (;;) {
    if (DeliverHeldKeys() || (KeysHeld() && deadline < 0)) return;
    const bool arrived = TakeQueuedEvents();
    PresentScreen();
    if (arrived) return;
    int left = -1;
    if (deadline >= 0) {
      const int64_t now = NowMs();
      if (now >= deadline) return;
      left = static_cast<int>(deadline - now);
    }
    int wait = left;
    if (CursorBlinking()) wait = ShorterWait(wait, MsUntilBlinkChange(ClockMicroseconds()));
    PageWaitForInput(wait);
  }
}

void DiscardArrivedKeys() {
  if (!webSession.started) return;
  webSession.heldKeys.clear();
  WebEventRecord e{};
  while (PageTakeEvent(e)) TakeEvent(e, false);
}
