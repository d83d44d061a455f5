// Video memory and the hardware cursor, shared by every platform.
#include "platform/video.h"

VideoCell videoMemory[kScreenRows][kScreenColumns];
int videoCursorColumn = 1;
int videoCursorRow = 1;
CursorShape videoCursorShape = CursorShape::Underline;
