// Time: waits, the time of day, and a fine-grained stamp for seeding the random generator.
// The real platform uses the system clock; the headless one a virtual clock that a wait
// advances at once.
// Every function here is part of the platform seam listed in platform/session.h.
#pragma once

#include <cstdint>

// Returns after ms milliseconds. Input that arrives meanwhile is taken into the key queue and
// the mouse driver, as the PC's keyboard interrupt would.
void ClockWaitMs(int ms);

struct TimeOfDay {
  int hour;
  int minute;
  int second;
  int hundredths;
};

TimeOfDay ClockTimeOfDay();

// Microseconds since an arbitrary start; monotonic.
uint64_t ClockMicroseconds();
