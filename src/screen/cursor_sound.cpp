// The cursor shape, the error tone and the plain wait.
#include "platform/clock.h"
#include "platform/tone.h"
#include "platform/video.h"
#include "screen/screen.h"

void SetCursorShape(char letter) {
  switch (letter) {
    case 'N':
    case 'n':
      videoCursorShape = CursorShape::Underline;
      break;
    case 'O':
    case 'o':
      videoCursorShape = CursorShape::Hidden;
      break;
    case 'F':
    case 'f':
      videoCursorShape = CursorShape::Block;
      break;
    case 'H':
    case 'h':
      videoCursorShape = CursorShape::HalfBlock;
      break;
    default:
      break;
  }
}

void ErrorTone() {
  ToneSound(220, 200);
}

void WaitMs(int ms) {
  ClockWaitMs(ms);
}
