// The real clock shared by the platforms that run on a real system (terminal, window): what each
// of them tells it, and what it offers them beside the seam's clock functions.
#pragma once

#include <cstdint>

// Monotonic milliseconds, the time base of the platform's input wait.
int64_t ClockMs();

// True once the platform has taken its screen and input, so that a wait keeps taking input;
// before that (and after the end) a wait only sleeps. Each real platform defines it.
bool PlatformInputStarted();
