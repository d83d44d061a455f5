// The PC speaker on the page: the page plays a square wave through Web Audio, and the call
// returns when the tone's time has passed, taking input meanwhile.
#include "platform/tone.h"

#include "platform/clock.h"
#include "platform/video.h"
#include "platform/web/web_state.h"

void ToneSound(int hertz, int ms) {
  PresentScreen();
  if (ms <= 0) return;
  if (hertz > 0) PageTone(hertz, ms);
  ClockWaitMs(ms);
}
