// The window stack: OpenWindow saves the cells a window and its shadow will cover together with
// the cursor, CloseWindow puts them back; ShowMessage is a one-line window that waits for input.
#include <algorithm>
#include <vector>

#include "platform/video.h"
#include "screen/screen.h"
#include "screen/screen_cells.h"

namespace {
constexpr int kMaxWindows = 10;
constexpr uint8_t kShadowChar = 219;

struct SavedWindow {
  int x1, y1, x2, y2;  // the saved rectangle, already clipped to the screen
  std::vector<VideoCell> cells;
  int cursorColumn, cursorRow;
  CursorShape cursorShape;
};

SavedWindow windowStack[kMaxWindows];
int windowCount = 0;
// Windows opened while the stack was full: they are drawn but nothing is saved for them, and
// the CloseWindow that pairs with each one restores nothing, so the pairs above stay matched.
int overflowCount = 0;
int shadowColour = DarkGrey;
}  // namespace

void ResetWindowStack() {
  for (SavedWindow& w : windowStack) w.cells.clear();
  windowCount = 0;
  overflowCount = 0;
  shadowColour = DarkGrey;
}

int OpenWindowCount() {
  return windowCount;
}

void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  bool shadow = style >= 5 && style <= 9;
  if (windowCount == kMaxWindows) {
    ++overflowCount;
  } else {
    SavedWindow& w = windowStack[windowCount++];
    w.x1 = std::max(shadow ? x1 - 1 : x1, 1);
    w.y1 = std::max(y1, 1);
    w.x2 = std::min(x2, kScreenColumns);
    w.y2 = std::min(shadow ? y2 + 1 : y2, kScreenRows);
    w.cells.clear();
    for (int row = w.y1; row <= w.y2; ++row)
      for (int column = w.x1; column <= w.x2; ++column)
        w.cells.push_back(videoMemory[row - 1][column - 1]);
    w.cursorColumn = videoCursorColumn;
    w.cursorRow = videoCursorRow;
    w.cursorShape = videoCursorShape;
  }
  DrawBox(x1, y1, x2, y2, fg, bg, shadow ? style - 5 : style);
  if (shadow) {
    uint8_t attr = ColourAttr(shadowColour, Black);
    for (int row = y1 + 1; row <= y2 + 1; ++row) PutCell(x1 - 1, row, kShadowChar, attr);
    for (int column = x1; column <= x2 - 2; ++column) PutCell(column, y2 + 1, kShadowChar, attr);
  }
}

void CloseWindow() {
  if (overflowCount > 0) {
    --overflowCount;
    return;
  }
  if (windowCount == 0) return;
  SavedWindow& w = windowStack[--windowCount];
  size_t i = 0;
  for (int row = w.y1; row <= w.y2; ++row)
    for (int column = w.x1; column <= w.x2; ++column)
      videoMemory[row - 1][column - 1] = w.cells[i++];
  videoCursorColumn = w.cursorColumn;
  videoCursorRow = w.cursorRow;
  videoCursorShape = w.cursorShape;
  w.cells.clear();
}

void ShowMessage(int column, int row, int fg, int bg, int style, const std::string& text) {
  std::string shown = text.substr(0, 80);
  OpenWindow(column, row, column + static_cast<int>(shown.size()) + 1, row + 2, fg, bg, style);
  PutText(column + 1, row + 1, fg, bg, shown);
  ReadKeyCode();
  CloseWindow();
}
