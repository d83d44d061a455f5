// The PC speaker on a terminal: the terminal's bell (never a screen flash), then the tone's time.
#include "platform/tone.h"

#include "platform/clock.h"
#include "platform/terminal/terminal_state.h"
#include "platform/video.h"

void ToneSound(int hertz, int ms) {
  (void)hertz;  // a terminal bell has one pitch
  PresentScreen();
  if (terminal.started && !terminal.bellBytes.empty()) WriteTerminal(terminal.bellBytes);
  ClockWaitMs(ms);
}
