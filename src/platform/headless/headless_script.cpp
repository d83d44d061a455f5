// The headless machine's input and time: the script of keystrokes and mouse reports, the
// virtual clock that every wait advances at once, and the time of day derived from it.
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

struct ScriptItem {
  bool isKey;
  PcKey key;
  MouseReport mouse;
};

struct TimedItem {
  int64_t atMs;
  ScriptItem item;
};

// The script and the virtual clock, as HeadlessResetScript leaves them.
struct HeadlessScript {
  // Untimed groups: each group is delivered whole by one blocking wait.
  std::deque<std::vector<ScriptItem>> untimedScript;
  // Timed events, ordered by time; events of equal time keep the order they were scripted in.
  std::vector<TimedItem> timedScript;

  int64_t nowMs = 0;

  // The time of day set by the test, and the virtual time at which it was set; it runs on with
  // the virtual clock.
  int64_t dayStartMs = 12LL * 3600 * 1000;
  int64_t daySetAtMs = 0;
};
HeadlessScript script;

ScriptItem KeyItem(PcKey key) {
  return ScriptItem{true, key, MouseReport{}};
}

ScriptItem MouseItem(const MouseReport& report) {
  return ScriptItem{false, PcKey{0, 0}, report};
}

void Deliver(const ScriptItem& item) {
  if (item.isKey) {
    KeyQueuePush(item.key);
  } else {
    MouseDriverFeed(item.mouse);
  }
}

void AddTimed(int64_t atMs, const ScriptItem& item) {
  auto later = std::upper_bound(script.timedScript.begin(), script.timedScript.end(), atMs,
                                [](int64_t t, const TimedItem& e) { return t < e.atMs; });
  script.timedScript.insert(later, TimedItem{atMs, item});
}

// Delivers every timed event whose time has come; true when there was one.
bool DeliverDue() {
  bool any = false;
  while (!script.timedScript.empty() && script.timedScript.front().atMs <= script.nowMs) {
    TimedItem next = script.timedScript.front();
    script.timedScript.erase(script.timedScript.begin());
    Deliver(next.item);
    any = true;
  }
  return any;
}

}  // namespace

// Called by HeadlessReset.
void HeadlessResetScript() {
  script = {};
}

void HeadlessScriptKey(PcKey key) {
  script.untimedScript.push_back({KeyItem(key)});
}

void HeadlessScriptChar(uint8_t ch) {
  HeadlessScriptKey(PcKey{ch, 0});
}

void HeadlessScriptExtended(uint8_t scan) {
  HeadlessScriptKey(PcKey{0, scan});
}

void HeadlessScriptText(const std::string& text) {
  for (char c : text) HeadlessScriptChar(static_cast<uint8_t>(c));
}

void HeadlessScriptMouse(const MouseReport& report) {
  script.untimedScript.push_back({MouseItem(report)});
}

void HeadlessScriptMouseBatch(const std::vector<MouseReport>& reports) {
  std::vector<ScriptItem> group;
  for (const MouseReport& r : reports) group.push_back(MouseItem(r));
  if (!group.empty()) script.untimedScript.push_back(group);
}

void HeadlessScriptKeyAt(int64_t atMs, PcKey key) {
  AddTimed(atMs, KeyItem(key));
}

void HeadlessScriptMouseAt(int64_t atMs, const MouseReport& report) {
  AddTimed(atMs, MouseItem(report));
}

void HeadlessTypeAhead(PcKey key) {
  KeyQueuePush(key);
}

int HeadlessPendingEvents() {
  size_t n = script.timedScript.size();
  for (const auto& group : script.untimedScript) n += group.size();
  return static_cast<int>(n);
}

int64_t HeadlessNowMs() {
  return script.nowMs;
}

void HeadlessSetTimeOfDay(int hour, int minute, int second, int hundredths) {
  script.dayStartMs = ((hour * 60LL + minute) * 60 + second) * 1000 + hundredths * 10LL;
  script.daySetAtMs = script.nowMs;
}

// Timed events due now are delivered first; a blocking wait then takes the next untimed group,
// or jumps the clock to the next timed event; with nothing left the script has ended.
void PollInput(int timeoutMs) {
  PresentScreen();
  if (DeliverDue() || timeoutMs == 0) return;
  if (timeoutMs < 0) {
    if (!script.untimedScript.empty()) {
      std::vector<ScriptItem> group = script.untimedScript.front();
      script.untimedScript.pop_front();
      for (const ScriptItem& item : group) Deliver(item);
      return;
    }
    if (script.timedScript.empty()) throw HeadlessScriptEnded{};
    script.nowMs = script.timedScript.front().atMs;
    DeliverDue();
    return;
  }
  int64_t endMs = script.nowMs + timeoutMs;
  if (!script.timedScript.empty() && script.timedScript.front().atMs <= endMs) {
    script.nowMs = script.timedScript.front().atMs;
    DeliverDue();
    return;
  }
  script.nowMs = endMs;
}

// The script hands keys over only when the program waits, so nothing has arrived beside the
// key queue.
void DiscardArrivedKeys() {}

void ClockWaitMs(int ms) {
  PresentScreen();
  int64_t endMs = script.nowMs + std::max(ms, 0);
  while (!script.timedScript.empty() && script.timedScript.front().atMs <= endMs) {
    script.nowMs = std::max(script.nowMs, script.timedScript.front().atMs);
    DeliverDue();
  }
  script.nowMs = endMs;
}

TimeOfDay ClockTimeOfDay() {
  constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  int64_t t = (script.dayStartMs + (script.nowMs - script.daySetAtMs)) % kDayMs;
  TimeOfDay tod;
  tod.hour = static_cast<int>(t / 3600000);
  tod.minute = static_cast<int>(t / 60000 % 60);
  tod.second = static_cast<int>(t / 1000 % 60);
  tod.hundredths = static_cast<int>(t / 10 % 100);
  return tod;
}

uint64_t ClockMicroseconds() {
  return static_cast<uint64_t>(script.nowMs) * 1000;
}
