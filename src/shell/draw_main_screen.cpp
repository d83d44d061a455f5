// The main screen: a dark-shaded blue backdrop with the maker's banner in a double frame on top.
#include "screen/screen.h"
#include "shell/shell.h"

void DrawBackdrop(const std::string& banner) {
  SetTextBackground(Blue);
  ClearTextWindow();
  FillArea(1, 1, 80, 23, Blue, Black, 178);
  DrawBox(1, 1, 80, 3, White, Black, 2);
  PutText(2, 2, White, Red, CentreInWidth(banner, 78, ' '));
}

void DrawMainScreen() {
  DrawBackdrop("* * *  BRINDLEWOOD  * * *");
}
