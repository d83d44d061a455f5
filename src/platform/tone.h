// The PC speaker. On a terminal the tone is the bell; the call returns when the tone's time has
// passed.
// Provided by each platform: part of the platform seam listed in platform/session.h.
#pragma once

void ToneSound(int hertz, int ms);
