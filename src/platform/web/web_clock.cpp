// The clock of the web page: performance.now() for stamps and waits, the browser's local time
// for the time of day. A wait keeps taking input, as the PC's keyboard interrupt would.
#include <emscripten.h>
#include <sys/time.h>

#include <ctime>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/web/web_state.h"

uint64_t ClockMicroseconds() {
  return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

void ClockWaitMs(int ms) {
  if (ms < 0) ms = 0;
  if (!webSession.started) {
    PageSleep(ms);
    return;
  }
  const uint64_t deadline = ClockMicroseconds() + static_cast<uint64_t>(ms) * 1000u;
  do {
    const uint64_t now = ClockMicroseconds();
    const int left = now >= deadline ? 0 : static_cast<int>((deadline - now + 999) / 1000);
    PollInput(left);
  } while (ClockMicroseconds() < deadline);
}

TimeOfDay ClockTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                   static_cast<int>(now.tv_usec / 10000)};
}
