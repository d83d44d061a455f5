// The editor's answer to a source file that another editor already has open: a message box
// until a key, then back to the main menu with nothing opened or written.
#include "editor/editor.h"
#include "screen/screen.h"

void ShowSourceInUse() {
  const std::string text = " This file is in use by another program. ";
  const int width = static_cast<int>(text.size()) + 2;
  ShowMessage((80 - width) / 2 + 1, 5, Yellow, Red, 2, text);
}
