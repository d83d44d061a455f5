// Frames and boxes in the ten frame styles: DrawFrame and DrawBox.
#include "screen/screen.h"
#include "screen/screen_cells.h"

namespace {
struct FrameChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Styles 0-4; 5-9 are the same frames (their shadow belongs to OpenWindow).
constexpr FrameChars kFrames[5] = {
    {' ', ' ', ' ', ' ', ' ', ' '},  // blank
    {218, 191, 192, 217, 196, 179},  // single
    {201, 187, 200, 188, 205, 186},  // double
    {214, 183, 211, 189, 196, 186},  // double vertical, single horizontal
    {213, 184, 212, 190, 205, 179},  // single vertical, double horizontal
};

FrameChars FrameFor(int style) {
  if (style >= 0 && style <= 4) return kFrames[style];
  if (style >= 5 && style <= 9) return kFrames[style - 5];
  uint8_t v = static_cast<uint8_t>(style);
  return FrameChars{v, v, v, v, v, v};
}

void FrameRow(int x1, int x2, int row, uint8_t left, uint8_t middle, uint8_t right, uint8_t attr) {
  PutCell(x1, row, left, attr);
  for (int column = x1 + 1; column <= x2 - 1; ++column) PutCell(column, row, middle, attr);
  PutCell(x2, row, right, attr);
}
}  // namespace

// Top row, the sides, then the bottom row: a frame one row high shows only its bottom row.
void DrawFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  FrameChars f = FrameFor(style);
  uint8_t attr = ColourAttr(fg, bg);
  FrameRow(x1, x2, y1, f.topLeft, f.horizontal, f.topRight, attr);
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    PutCell(x1, row, f.vertical, attr);
    PutCell(x2, row, f.vertical, attr);
  }
  FrameRow(x1, x2, y2, f.bottomLeft, f.horizontal, f.bottomRight, attr);
}

void DrawBox(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  DrawFrame(x1, y1, x2, y2, fg, bg, style);
  ClearArea(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fg, bg);
}
