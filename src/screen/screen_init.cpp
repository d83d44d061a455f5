// The screen layer's module-level state and the three start-up operations.
#include "platform/base/mouse.h"
#include "platform/video.h"
#include "screen/screen.h"
#include "screen/screen_cells.h"

bool monochromeDisplay = false;
bool mousePresent = false;
int horizontalDeadZone = 1;
int textForeground = LightGrey;
int textBackground = Black;
TextWindow textWindow = {1, 1, kScreenColumns, kScreenRows};

// Cells are written straight into video memory; the terminal has no retrace to wait for, so
// only the display kind is noted.
void InitScreen() {
  monochromeDisplay = VideoIsMonochrome();
}

void InitInput() {
  mousePresent = MousePresent();
  horizontalDeadZone = 1;
}

void InitWindows() {
  ResetWindowStack();
}
