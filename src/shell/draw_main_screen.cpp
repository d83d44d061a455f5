// The main screen: a dark-shaded blue backdrop with the maker's banner in a double frame on top.
#include "screen/screen.h"
#include "shell/shell.h"

void DrawBackdrop(const std::string& banner) {
  SetTextBackground(1);
  ClearTextWindow();
  FillArea(1, 1, 80, 23, 1, 0, 178);
  DrawBox(1, 1, 80, 3, 15, 0, 2);
  PutText(2, 2, 15, 4, CentreInWidth(banner, 78, ' '));
}

void DrawMainScreen() {
  DrawBackdrop("* * *  BRINDLEWOOD  * * *");
}
