// Cell-level helpers shared by the drawing operations: the attribute of a colour pair and cell
// writes that are clipped to the 80 x 25 screen, so that no call can write outside video memory.
#pragma once

#include <cstdint>

#include "platform/video.h"

// 16 x bg + fg; each part is kept to its four bits so that a stray value cannot spill over.
inline uint8_t ColourAttr(int fg, int bg) {
  return static_cast<uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F));
}

inline bool CellOnScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

inline void PutCell(int column, int row, uint8_t ch, uint8_t attr) {
  if (CellOnScreen(column, row)) videoMemory[row - 1][column - 1] = VideoCell{ch, attr};
}

// Window stack bookkeeping that the start-up resets (window_stack.cpp).
void ResetWindowStack();
