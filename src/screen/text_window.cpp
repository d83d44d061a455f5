// The text window with its colours and cursor: output at the cursor that wraps at the window's
// right edge and scrolls the window up past its bottom row, as the console run-time does.
#include <algorithm>

#include "platform/video.h"
#include "screen/screen.h"
#include "screen/screen_cells.h"

namespace {
int WindowWidth() {
  return textWindow.x2 - textWindow.x1 + 1;
}
int WindowHeight() {
  return textWindow.y2 - textWindow.y1 + 1;
}

void ScrollWindowUp() {
  for (int row = textWindow.y1; row < textWindow.y2; ++row)
    for (int column = textWindow.x1; column <= textWindow.x2; ++column)
      videoMemory[row - 1][column - 1] = videoMemory[row][column - 1];
  ClearArea(textWindow.x1, textWindow.y2, textWindow.x2, textWindow.y2, textForeground,
            textBackground);
}
}  // namespace

void SetTextWindow(int x1, int y1, int x2, int y2) {
  if (x1 > x2 || y1 > y2 || x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows) return;
  textWindow = TextWindow{x1, y1, x2, y2};
  videoCursorColumn = x1;
  videoCursorRow = y1;
}

void ClearTextWindow() {
  ClearArea(textWindow.x1, textWindow.y1, textWindow.x2, textWindow.y2, textForeground,
            textBackground);
  videoCursorColumn = textWindow.x1;
  videoCursorRow = textWindow.y1;
}

void SetTextForeground(int fg) {
  textForeground = fg & 0x0F;
}

void SetTextBackground(int bg) {
  textBackground = bg & 0x07;
}

void SetColors(int fg, int bg) {
  SetTextForeground(fg);
  SetTextBackground(bg);
}

void PlaceCursor(int column, int row) {
  if (column < 1 || column > WindowWidth() || row < 1 || row > WindowHeight()) return;
  videoCursorColumn = textWindow.x1 + column - 1;
  videoCursorRow = textWindow.y1 + row - 1;
}

int CursorColumn() {
  return videoCursorColumn - textWindow.x1 + 1;
}

int CursorRow() {
  return videoCursorRow - textWindow.y1 + 1;
}

// Every byte is drawn as its glyph (no control characters are interpreted). After the window's
// last column the cursor moves to the start of the next row at once; a move below the bottom
// row scrolls the window up one row and leaves the cursor at the start of the bottom row.
void WriteAtCursor(const std::string& text) {
  uint8_t attr = ColourAttr(textForeground, textBackground);
  // A cursor left outside the window (by a window closed over another text window) is brought
  // back to the window's nearest cell before writing.
  int column = std::clamp(CursorColumn(), 1, WindowWidth());
  int row = std::clamp(CursorRow(), 1, WindowHeight());
  for (char c : text) {
    PutCell(textWindow.x1 + column - 1, textWindow.y1 + row - 1, static_cast<uint8_t>(c), attr);
    if (++column > WindowWidth()) {
      column = 1;
      if (++row > WindowHeight()) {
        ScrollWindowUp();
        row = WindowHeight();
      }
    }
  }
  videoCursorColumn = textWindow.x1 + column - 1;
  videoCursorRow = textWindow.y1 + row - 1;
}
