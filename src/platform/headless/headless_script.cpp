// The headless machine's input and time: the script of keystrokes and mouse reports, the
// virtual clock that every wait advances at once, and the time of day derived from it.
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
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

// Untimed groups: each group is delivered whole by one blocking wait.
std::deque<std::vector<ScriptItem>> untimedScript;
// Timed events, ordered by time; events of equal time keep the order they were scripted in.
std::vector<TimedItem> timedScript;

int64_t nowMs = 0;

// The time of day set by the test, and the virtual time at which it was set; it runs on with
// the virtual clock.
int64_t dayStartMs = 12LL * 3600 * 1000;
int64_t daySetAtMs = 0;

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
  auto later = std::upper_bound(timedScript.begin(), timedScript.end(), atMs,
                                [](int64_t t, const TimedItem& e) { return t < e.atMs; });
  timedScript.insert(later, TimedItem{atMs, item});
}

// Delivers every timed event whose time has come; true when there was one.
bool DeliverDue() {
  bool any = false;
  while (!timedScript.empty() && timedScript.front().atMs <= nowMs) {
    TimedItem next = timedScript.front();
    timedScript.erase(timedScript.begin());
    Deliver(next.item);
    any = true;
  }
  return any;
}

}  // namespace

// Called by HeadlessReset.
void HeadlessResetScript() {
  untimedScript.clear();
  timedScript.clear();
  nowMs = 0;
  dayStartMs = 12LL * 3600 * 1000;
  daySetAtMs = 0;
}

void HeadlessScriptKey(PcKey key) {
  untimedScript.push_back({KeyItem(key)});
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
  untimedScript.push_back({MouseItem(report)});
}

void HeadlessScriptMouseBatch(const std::vector<MouseReport>& reports) {
  std::vector<ScriptItem> group;
  for (const MouseReport& r : reports) group.push_back(MouseItem(r));
  if (!group.empty()) untimedScript.push_back(group);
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
  size_t n = timedScript.size();
  for (const auto& group : untimedScript) n += group.size();
  return static_cast<int>(n);
}

int64_t HeadlessNowMs() {
  return nowMs;
}

void HeadlessSetTimeOfDay(int hour, int minute, int second, int hundredths) {
  dayStartMs = ((hour * 60LL + minute) * 60 + second) * 1000 + hundredths * 10LL;
  daySetAtMs = nowMs;
}

// Timed events due now are delivered first; a blocking wait then takes the next untimed group,
// or jumps the clock to the next timed event; with nothing left the script has ended.
void PollInput(int timeoutMs) {
  PresentScreen();
  if (DeliverDue() || timeoutMs == 0) return;
  if (timeoutMs < 0) {
    if (!untimedScript.empty()) {
      std::vector<ScriptItem> group = untimedScript.front();
      untimedScript.pop_front();
      for (const ScriptItem& item : group) Deliver(item);
      return;
    }
    if (timedScript.empty()) throw HeadlessScriptEnded{};
    nowMs = timedScript.front().atMs;
    DeliverDue();
    return;
  }
  int64_t endMs = nowMs + timeoutMs;
  if (!timedScript.empty() && timedScript.front().atMs <= endMs) {
    nowMs = timedScript.front().atMs;
    DeliverDue();
    return;
  }
  nowMs = endMs;
}

void ClockWaitMs(int ms) {
  PresentScreen();
  int64_t endMs = nowMs + std::max(ms, 0);
  while (!timedScript.empty() && timedScript.front().atMs <= endMs) {
    nowMs = std::max(nowMs, timedScript.front().atMs);
    DeliverDue();
  }
  nowMs = endMs;
}

TimeOfDay ClockTimeOfDay() {
  constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  int64_t t = (dayStartMs + (nowMs - daySetAtMs)) % kDayMs;
  TimeOfDay tod;
  tod.hour = static_cast<int>(t / 3600000);
  tod.minute = static_cast<int>(t / 60000 % 60);
  tod.second = static_cast<int>(t / 1000 % 60);
  tod.hundredths = static_cast<int>(t / 10 % 100);
  return tod;
}

uint64_t ClockMicroseconds() {
  return static_cast<uint64_t>(nowMs) * 1000;
}
