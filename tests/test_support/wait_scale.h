// How much longer the tests wait for what a program does on this machine. Every wait is written
// for a quiet machine with a few cores; on one with fewer cores (CI may have 2), a busy one, or
// under the sanitizers the programs start and answer more slowly, and a wait that only bounds
// how long something may take is stretched by this factor. GLYPHO_TEST_WAIT_SCALE=N (1 to 16)
// sets it.
#pragma once

#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define GLYPHO_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLYPHO_TEST_SANITIZED 1
#endif
#endif

constexpr int kMaxWaitScale = 16;

// The factor from the cores this process may use, the machine's load and the build: 1 on a
// quiet machine with 4 cores or more, up to 8.
inline int MachineWaitScale() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  int scale = cores < 4 ? 2 : 1;
  double load[1] = {0};
  if (getloadavg(load, 1) == 1 && load[0] > 2.0 * cores) scale *= 2;
#ifdef GLYPHO_TEST_SANITIZED
  scale *= 2;
#endif
  return scale;
}

inline int WaitScale() {
  static const int scale = [] {
    const char* set = std::getenv("GLYPHO_TEST_WAIT_SCALE");
    const int asked = set != nullptr ? std::atoi(set) : 0;
    return asked >= 1 ? std::min(asked, kMaxWaitScale) : MachineWaitScale();
  }();
  return scale;
}

// A bound of `ms` milliseconds on a wait for something that is to happen, for this machine.
inline int ScaledMs(int ms) {
  return ms * WaitScale();
}
