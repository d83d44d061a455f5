// Cell-level helpers shared by the drawing operations: cell
// writes that are clipped to the 80 x 25 screen, so that no call can write outside video memory.
#pragma once

#include <cstdint>

#include "platform/video.h"
#include "screen/colours.h"

inline bool CellOnScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

inline void PutCell(int column, int row, uint8_t ch, uint8_t attr) {
  if (CellOnScreen(column, row)) videoMemory[row - 1][column - 1] = VideoCell{ch, attr};
}

// Window stack bookkeeping that the start-up resets (window_stack.cpp).
void ResetWindowStack();
