// symbolcard: enciphers a quotation that holds all 30 accepted characters with the editor's
// own code, so that its key list shows every cipher symbol of the alphabet, and draws the
// Glyphogram screen through the player's drawing routines and the real presenter. Row 25 then
// lists the alphabet itself, in its order. Any key ends it.
#include <string>

#include "editor/editor.h"
#include "platform/keyboard.h"
#include "platform/session.h"
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"
#include "screen/screen.h"

int main() {
  PlatformStart();
  InitScreen();
  InitInput();
  InitWindows();
  workRecord = SourceRecord{};
  bool refused = false;
  int16_t code = 0;
  AcceptQuotationRows(workRecord, "THE QUICK BROWN FOX JUMPS OVER",
                      "THE LAZY DOG? IT'S WELL-KNOWN.", refused, code);
  if (refused) return 2;
  AcceptDescription(workRecord, "Every symbol");
  EncipherAndPlace(workRecord);
  CopyToPuzzleRecord();
  creatorName = "symbolcard";
  ShowCreatorTitle();
  DrawBoard();
  ShowInstructions();
  DrawKeyList();
  PutText(1, 25, White, Black,
          std::string(reinterpret_cast<const char*>(symbolAlphabet), kSymbolCount));
  SetCursorShape(CursorShape::Hidden);
  for (;;) {
    PollInput(-1);
    if (!KeyQueueEmpty()) break;
  }
  PlatformEnd();
  return 0;
}
