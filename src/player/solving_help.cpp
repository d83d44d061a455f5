// The solving loop's help window: what every key does, shown for 20 seconds or until a key.
#include "player/player.h"
#include "player/solving_aids.h"
#include "screen/screen.h"
#include "screen/timed_wait.h"

void ShowSolvingHelp() {
  static const char* const kLines[] = {
      "Use the Arrow keys or Mouse to move the Hilite.",
      "Enter the letters A thru Z or ? - . ' next to the Symbol",
      "and they will be inserted into the Glyphogram.",
      "Use the Space Bar to delete a letter.",
      "F2 clears the Glyphogram to let you start again.",
      "F5 is Practice Mode. This can be toggled on and off.",
      "F6 fills in the letter at the Hilite for you.",
      "F9 saves the current position to let you continue later.",
      "F10, Esc or Mouse Right Button exits without saving.",
  };
  // With the aids on, the window grows by their lines, below the others.
  static const char* const kAidLines[] = {
      "The number after each Symbol's box counts its cells.",
      "A letter next to two Symbols or more shows in magenta.",
      "A solved Glyphogram is noted, timed and recorded.",
  };
  const int aidRows = AidsShown() ? 3 : 0;
  OpenWindow(10, 6, 70, 16 + aidRows, Black, Cyan, 5);
  int row = 7;
  for (const char* line : kLines) PutText(13, row++, Black, Cyan, line);
  if (AidsShown()) {
    for (const char* line : kAidLines) PutText(13, row++, Black, Cyan, line);
  }
  // The key that ends the wait is consumed here, so it has no other effect.
  TimedWait(20000);
  CloseWindow();
}
