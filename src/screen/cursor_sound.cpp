// The cursor shape, the error tone and the plain wait.
#include "platform/clock.h"
#include "platform/tone.h"
#include "platform/video.h"
#include "screen/screen.h"

void SetCursorShape(CursorShape shape) {
  videoCursorShape = shape;
}

void ErrorTone() {
  ToneSound(220, 200);
}

void WaitMs(int ms) {
  ClockWaitMs(ms);
}
