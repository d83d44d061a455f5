// Waits that a key or the right mouse button cuts short, polled every 100 ms.
#pragma once

#include <cstdint>

void TimedWait(int32_t ms);
bool RightButtonPressed();
void ResetMouse();
