// hostiledraw: draws Glyphograms whose creator name, description, board cells and key entries
// hold every byte value 0-255, through the program's own drawing routines and the real
// presenter, one page after another, then gives the terminal back and ends. The test that runs
// it reads every byte it sends and looks for control characters that came from the data.
#include <string>

#include "platform/keyboard.h"
#include "platform/session.h"
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "screen/screen.h"

namespace {

// Byte `offset + i` of the run 0..255, over and over.
uint8_t ByteAt(int offset, int i) {
  return static_cast<uint8_t>((offset + i) & 0xFF);
}

std::string Bytes(int offset, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(ByteAt(offset, i));
  return text;
}

void DrawPage(int offset) {
  creatorName = Bytes(offset, 25);
  PuzzleRecord& r = currentRecord;
  r = PuzzleRecord{};
  r.description = Bytes(offset + 25, 50);
  r.columns = kBoardColumns;
  r.rows = kBoardRows;
  const int x0 = (80 - 2 * r.columns) / 2;
  for (int c = 0; c < r.columns; ++c) {
    for (int row = 0; row < r.rows; ++row) {
      BoardCell& cell = r.cells[c][row];
      cell.x = static_cast<uint8_t>(x0 + 2 * c + 1);
      cell.y = static_cast<uint8_t>(5 + 2 * row);
      cell.symbol = ByteAt(offset, 2 * (c * kBoardRows + row));
      cell.shown = ByteAt(offset, 2 * (c * kBoardRows + row) + 1);
    }
  }
  r.keyCount = kKeyEntries;
  for (int k = 0; k < kKeyEntries; ++k) {
    KeyEntry& key = r.keys[k];
    key.x = static_cast<uint8_t>(7 + 7 * (k % 10));
    key.y = static_cast<uint8_t>(18 + 2 * (k / 10));
    key.symbol = ByteAt(offset + 75, 2 * k);
    key.entered = ByteAt(offset + 75, 2 * k + 1);
    key.highlight = k == 0 ? 1 : 0;
  }
  ShowCreatorTitle();
  DrawBoard();
  ShowInstructions();
  DrawKeyList();
  PutText(1, 25, White, Black, Bytes(offset + 135, 80));
  PollInput(0);  // shows the screen
  ShowFileInfo(offset);
  PollInput(0);
}

}  // namespace

int main() {
  PlatformStart();
  InitScreen();
  InitInput();
  InitWindows();
  for (int offset = 0; offset < 256; offset += 25) DrawPage(offset);
  PlatformEnd();
  return 0;
}
