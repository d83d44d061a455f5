// The type-ahead queue: keystrokes waiting to be read, oldest first. Like the PC's buffer it
// has a fixed size. The platforms take no more input while it is full (the terminal and the
// window system hold the rest), so a key pushed into a full queue only comes from a test.
#include "platform/keyboard.h"

namespace {
PcKey queue[kKeyQueueSize];
int head = 0;   // next key to read
int count = 0;  // keys waiting
}  // namespace

void KeyQueuePush(PcKey key) {
  if (count == kKeyQueueSize) return;
  queue[(head + count) % kKeyQueueSize] = key;
  ++count;
}

bool KeyQueueEmpty() {
  return count == 0;
}

int KeyQueueRoom() {
  return kKeyQueueSize - count;
}

PcKey KeyQueuePop() {
  if (count == 0) return PcKey{0, 0};
  PcKey key = queue[head];
  head = (head + 1) % kKeyQueueSize;
  --count;
  return key;
}

void KeyQueueClear() {
  head = 0;
  count = 0;
}
