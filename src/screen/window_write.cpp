// Writes relative to the text window with one attribute byte: PutWindowText and
// PutWindowChars. Both start only inside the window and are cut at its right edge.
#include <algorithm>

#include "screen/screen.h"
#include "screen/screen_cells.h"

namespace {
// Cells from the window cell (column, row) to the window's right edge, at most `wanted`;
// 0 when the cell lies outside the window.
int RoomFrom(int column, int row, int wanted) {
  int width = textWindow.x2 - textWindow.x1 + 1;
  int height = textWindow.y2 - textWindow.y1 + 1;
  if (column < 1 || column > width || row < 1 || row > height) return 0;
  return std::clamp(wanted, 0, width - column + 1);
}
}  // namespace

void PutWindowText(int column, int row, const std::string& text, uint8_t attribute) {
  int n = RoomFrom(column, row, static_cast<int>(text.size()));
  for (int i = 0; i < n; ++i)
    PutCell(textWindow.x1 + column - 1 + i, textWindow.y1 + row - 1, static_cast<uint8_t>(text[i]),
            attribute);
}

void PutWindowChars(int column, int row, int count, uint8_t ch, uint8_t attribute) {
  int n = RoomFrom(column, row, count);
  for (int i = 0; i < n; ++i)
    PutCell(textWindow.x1 + column - 1 + i, textWindow.y1 + row - 1, ch, attribute);
}
