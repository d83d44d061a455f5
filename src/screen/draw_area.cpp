// Filled rectangles in absolute coordinates: FillArea and ClearArea, clipped to the screen.
#include <algorithm>

#include "screen/screen.h"
#include "screen/screen_cells.h"

void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t ch) {
  uint8_t attr = ColourAttr(fg, bg);
  for (int row = std::max(y1, 1); row <= std::min(y2, kScreenRows); ++row)
    for (int column = std::max(x1, 1); column <= std::min(x2, kScreenColumns); ++column)
      videoMemory[row - 1][column - 1] = VideoCell{ch, attr};
}

void ClearArea(int x1, int y1, int x2, int y2, int fg, int bg) {
  FillArea(x1, y1, x2, y2, fg, bg, ' ');
}
