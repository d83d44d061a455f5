// The real clock of the terminal and window platforms: waits that keep taking input, the time
// of day, and monotonic stamps.
#include "platform/system/system_clock.h"

#include <sys/time.h>

#include <cerrno>
#include <ctime>

#include "platform/clock.h"
#include "platform/keyboard.h"

int64_t ClockMs() {
  return static_cast<int64_t>(ClockMicroseconds() / 1000);
}

uint64_t ClockMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

void ClockWaitMs(int ms) {
  int64_t deadline = ClockMs() + (ms > 0 ? ms : 0);
  if (!PlatformInputStarted()) {
    // No screen to take input from: just sleep.
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (ms > 0 && nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    return;
  }
  do {
    int64_t left = deadline - ClockMs();
    PollInput(left > 0 ? static_cast<int>(left) : 0);
  } while (ClockMs() < deadline);
}

TimeOfDay ClockTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                   static_cast<int>(now.tv_usec / 10000)};
}
