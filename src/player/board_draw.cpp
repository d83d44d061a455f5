// The Glyphogram screen's upper part: the title naming the creator, the board's box-drawing
// frame, the description line, the board cells and the two instruction lines.
#include <algorithm>

#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "screen/framed_window.h"
#include "screen/screen.h"

namespace {

constexpr uint8_t kFrameAttr = ColourAttr(Black, LightGrey);
constexpr int kBoardTop = 4;

// One line of the frame: `first` at x0, the pair (fill, join) for each column, `last` at the
// right edge, where it replaces the last join.
void FrameLine(int x0, int row, int columns, uint8_t first, uint8_t fill, uint8_t join,
               uint8_t last) {
  PutWindowChars(x0, row, 1, first, kFrameAttr);
  const std::string pair = {static_cast<char>(fill), static_cast<char>(join)};
  for (int i = 1; i <= columns; ++i) PutWindowText(x0 + 2 * i - 1, row, pair, kFrameAttr);
  PutWindowChars(x0 + 2 * std::max(columns, 0), row, 1, last, kFrameAttr);
}

}  // namespace

void ShowCreatorTitle() {
  TitledScreen(" This GLYPHOGRAM was created by " + creatorName + " ", 2, 2);
}

void DrawBoardFrame(int16_t columns, int16_t rows) {
  const int x0 = (80 - 2 * columns) / 2;
  SetColors(Black, LightGrey);
  FrameLine(x0, kBoardTop, columns, 201, 205, 209, 187);
  for (int j = 1; j <= rows; ++j) {
    FrameLine(x0, kBoardTop - 1 + 2 * j, columns, 186, ' ', 179, 186);
    FrameLine(x0, kBoardTop + 2 * j, columns, 199, 196, 197, 182);
  }
  FrameLine(x0, kBoardTop + 2 * std::max<int>(rows, 0), columns, 200, 205, 207, 188);
}

void DrawBoard() {
  const PuzzleRecord& r = currentRecord;
  DrawBoardFrame(r.columns, r.rows);

  SetColors(Yellow, Blue);
  PlaceCursor(std::max(1, (80 - static_cast<int>(r.description.size())) / 2), 3);
  WriteAtCursor(r.description);
  SetColors(Black, LightGrey);

  for (int row = 1; row <= r.rows; ++row) {
    for (int column = 1; column <= r.columns; ++column) {
      const BoardCell& cell = r.cells[column - 1][row - 1];
      if (IsAcceptedCharacter(cell.shown)) {
        PutText(cell.x, cell.y, White, Red, std::string(1, static_cast<char>(cell.shown)));
      } else if (cell.shown == ' ') {
        PutText(cell.x, cell.y, Black, LightGrey, std::string(1, static_cast<char>(kBlankCell)));
      } else {
        PutText(cell.x, cell.y, Black, LightGrey, std::string(1, static_cast<char>(cell.shown)));
      }
    }
  }
}

void ShowInstructions() {
  SetColors(White, Blue);
  PlaceCursor(17, 14);
  WriteAtCursor("Solve the Glyphograms by matching the symbols");
  PlaceCursor(17, 15);
  WriteAtCursor("with letters of the alphabet or ' ? . and -");
}
