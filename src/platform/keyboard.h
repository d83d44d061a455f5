// The keyboard as the PC's BIOS delivers it: keystrokes of (character, scan code) in a
// type-ahead queue. A key with a non-zero character is that character; an extended key has
// character 0 and its scan code (F1 is 0/59, Ctrl+Left 0/115, Shift+Tab 0/15).
#pragma once

#include <cstdint>

struct PcKey {
  uint8_t ch;
  uint8_t scan;
};

// The type-ahead queue (common to every platform). Push drops the key when the queue is full.
void KeyQueuePush(PcKey key);
bool KeyQueueEmpty();
PcKey KeyQueuePop();  // only when not empty
void KeyQueueClear();

// Provided by each platform (the platform seam, see platform/session.h).
// Takes in whatever input has arrived: shows the screen, then waits up to timeoutMs
// (-1 = until something arrives, 0 = not at all) for terminal input, decodes it into the key
// queue and the mouse driver, and returns. It returns early as soon as anything arrived.
// Platform-specific; never busy-waits.
void PollInput(int timeoutMs);
