// The main menu loop: the menu sits on the main screen, each choice runs one action to its end,
// then the screen is redrawn and the menu reopens on the item chosen last.
#include "screen/popup_menu.h"
#include "screen/screen.h"
#include "shell/deliverable.h"
#include "shell/shell.h"

PopupMenuSpec mainMenu;
int16_t menuChoice = 1;

void SetMainMenuLook(PopupMenuSpec& spec) {
  spec.itemsPerRow = 1;
  spec.prefixStyle = 3;
  spec.boxLeft = 0;
  spec.boxTop = 10;
  spec.frameStyle = 7;
  spec.headingColour = 15;
  spec.highlightBackground = 4;
  spec.itemColour = 0;
  spec.menuBackground = 3;
  spec.frameColour = 1;
  spec.margin = 3;
  spec.escapeAllowed = false;
}

void MainMenuLoop() {
  SetUpMainMenu(mainMenu);
  DrawMainScreen();
  DrawFootLines();
  menuChoice = 1;
  for (;;) {
    // Keys typed during an action or the title sequence must not choose a menu item.
    FlushKeyboard();
    int16_t outcome = 0;
    RunPopupMenu(mainMenu, false, menuChoice, outcome);
    if (!RunMainMenuItem(menuChoice)) return;
    DrawMainScreen();
    DrawFootLines();
  }
}
