// Entry of glyphoplay, the program that plays Glyphograms.
#include "platform/session.h"
#include "screen/screen.h"

int main() {
  PlatformStart();
  InitScreen();
  InitInput();
  InitWindows();
  SetColors(7, 0);
  ClearTextWindow();
  DrawBox(20, 8, 60, 14, 15, 1, 2);
  PutCentred(21, 59, 11, 14, 1, "GLYPHO - press any key");
  ReadKeyCode();
  PlatformEnd();
  return 0;
}
