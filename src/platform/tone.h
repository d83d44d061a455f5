// The PC speaker. On a terminal the tone is the bell; the call returns when the tone's time has
// passed.
#pragma once

void ToneSound(int hertz, int ms);
