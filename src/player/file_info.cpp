// The panel that describes an opened puzzle or source file: its creator and how many
// Glyphograms it holds.
#include <string>

#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "screen/screen.h"

void ShowFileInfo(int32_t count) {
  DrawBox(18, 8, 62, 14, Black, LightGrey, 2);
  SetColors(Black, LightGrey);
  PlaceCursor(20, 9);
  WriteAtCursor(CentreInWidth("This GLYPHO file was created by ", 40, ' '));
  PlaceCursor(20, 11);
  WriteAtCursor(CentreInWidth(creatorName, 40, ' '));
  PlaceCursor(25, 13);
  WriteAtCursor("and contains " + std::to_string(count) + " Glyphogram(s).");
}
