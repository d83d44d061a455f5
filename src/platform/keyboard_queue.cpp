// The type-ahead queue: keystrokes waiting to be read, oldest first. Like the PC's buffer it
// has a fixed size; a key typed when it is full is dropped.
#include "platform/keyboard.h"

namespace {
constexpr int kQueueSize = 64;
PcKey queue[kQueueSize];
int head = 0;   // next key to read
int count = 0;  // keys waiting
}  // namespace

void KeyQueuePush(PcKey key) {
  if (count == kQueueSize) return;
  queue[(head + count) % kQueueSize] = key;
  ++count;
}

bool KeyQueueEmpty() {
  return count == 0;
}

PcKey KeyQueuePop() {
  if (count == 0) return PcKey{0, 0};
  PcKey key = queue[head];
  head = (head + 1) % kQueueSize;
  --count;
  return key;
}

void KeyQueueClear() {
  head = 0;
  count = 0;
}
