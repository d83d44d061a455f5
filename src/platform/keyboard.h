// The keyboard as the PC's BIOS delivers it: keystrokes of (character, scan code) in a
// type-ahead queue. A key with a non-zero character is that character; an extended key has
// character 0 and its scan code (F1 is 0/59, Ctrl+Left 0/115, Shift+Tab 0/15).
#pragma once

#include <cstdint>

struct PcKey {
  uint8_t ch;
  uint8_t scan;
};

// The type-ahead queue (common to every platform), of a fixed size. Push drops the key when the
// queue is full; the platforms take in no more keys than KeyQueueRoom says.
constexpr int kKeyQueueSize = 64;
void KeyQueuePush(PcKey key);
bool KeyQueueEmpty();
int KeyQueueRoom();   // keys that can still be pushed
PcKey KeyQueuePop();  // only when not empty
void KeyQueueClear();

// Provided by each platform (the platform seam, see platform/session.h).
// Takes in whatever input has arrived: shows the screen, then waits up to timeoutMs
// (-1 = until something arrives, 0 = not at all) for terminal input, decodes it into the key
// queue and the mouse driver, and returns. It returns early as soon as anything arrived.
// Platform-specific; never busy-waits. While the key queue is full it takes in no keys: the
// terminal or the window system keeps them until there is room.
void PollInput(int timeoutMs);

// Provided by each platform: drops every keystroke that has arrived but is not in the key queue
// yet (held back by the platform or still in the terminal's input), without waiting. Mouse
// reports among them still reach the mouse driver. FlushKeyboard's second half.
void DiscardArrivedKeys();
