// Text in absolute coordinates: PutText and PutCentred.
#include "screen/screen.h"
#include "screen/screen_cells.h"

// The screen is one run of cells, as in the display memory: a text that passes column 80
// goes on at column 1 of the next row. Cells past the last row are dropped.
void PutText(int column, int row, int fg, int bg, const std::string& text) {
  uint8_t attr = ColourAttr(fg, bg);
  int offset = (row - 1) * kScreenColumns + (column - 1);
  int length = static_cast<int>(text.size() < 80 ? text.size() : 80);
  for (int i = 0; i < length; ++i, ++offset) {
    if (offset < 0 || offset >= kScreenColumns * kScreenRows) continue;
    videoMemory[offset / kScreenColumns][offset % kScreenColumns] =
        VideoCell{static_cast<uint8_t>(text[i]), attr};
  }
}

void PutCentred(int left, int right, int row, int fg, int bg, const std::string& text) {
  int width = right - left + 1;
  int length = static_cast<int>(text.size());
  int column = length >= width ? left : left + (width - length) / 2;
  PutText(column, row, fg, bg, text);
}
