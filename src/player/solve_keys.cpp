// What the solving loop's keys do to the Glyphogram: moving the Hilite through the key list,
// carrying an entry's letter onto the board, clearing the whole position, and the key legend.
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "screen/screen.h"

// The key list is read as lines of ten entries. Left and Right run through every entry and wrap
// at both ends; Up and Down step one line, or one line the other way where that line does not
// exist, or stay.
int16_t MoveHilite(int16_t position, int16_t count, uint8_t code) {
  switch (code) {
    case KeyDown:
    case MouseDown:
      if (position + 10 <= count) return static_cast<int16_t>(position + 10);
      if (position - 10 >= 1) return static_cast<int16_t>(position - 10);
      return position;
    case KeyUp:
    case MouseUp:
      if (position - 10 >= 1) return static_cast<int16_t>(position - 10);
      if (position + 10 <= count) return static_cast<int16_t>(position + 10);
      return position;
    case KeyLeft:
    case MouseLeft:
      return position - 1 < 1 ? count : static_cast<int16_t>(position - 1);
    case KeyRight:
    case MouseRight:
      return position + 1 > count ? static_cast<int16_t>(1) : static_cast<int16_t>(position + 1);
    default:
      return position;
  }
}

void ApplyKeyToBoard(int16_t k) {
  if (k >= 1 && k <= currentRecord.keyCount) {
    const KeyEntry& entry = currentRecord.keys[k - 1];
    const uint8_t shown = entry.entered != ' ' ? entry.entered : entry.symbol;
    for (int row = 1; row <= currentRecord.rows; ++row) {
      for (int column = 1; column <= currentRecord.columns; ++column) {
        BoardCell& cell = currentRecord.cells[column - 1][row - 1];
        if (cell.symbol == entry.symbol) cell.shown = shown;
      }
    }
  }
  DrawBoard();
}

void ResetPuzzle() {
  for (int k = 1; k <= currentRecord.keyCount; ++k) currentRecord.keys[k - 1].entered = ' ';
  for (int row = 1; row <= currentRecord.rows; ++row) {
    for (int column = 1; column <= currentRecord.columns; ++column) {
      BoardCell& cell = currentRecord.cells[column - 1][row - 1];
      cell.shown = cell.symbol;
    }
  }
  DrawBoard();
  DrawKeyList();
}

void DrawStatusLine(bool practice) {
  PutText(1, 25, White, Black, " F1- Help     F2-Reset     F5-");
  if (practice) {
    PutText(31, 25, Yellow, Red, "Train");
  } else {
    PutText(31, 25, White, Black, "Train");
  }
  PutText(36, 25, White, Black, "     F6-Cheat     F9-Save     F10/Esc-Quit ");
}
