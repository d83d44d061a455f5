// The main menu loop: the menu sits on the main screen, each choice runs one action to its end,
// then the screen is redrawn and the menu reopens on the item chosen last.
#include "screen/popup_menu.h"
#include "screen/screen.h"
#include "shell/deliverable.h"
#include "shell/shell.h"

PopupMenuSpec mainMenu;
int16_t menuChoice = 1;

void MainMenuLoop() {
  SetUpMainMenu(mainMenu);
  DrawMainScreen();
  DrawFootLines();
  menuChoice = 1;
  for (;;) {
    // Keys typed during an action or the title sequence must not choose a menu item.
    FlushKeyboard();
    MenuOutcome outcome = MenuOutcome::Chosen;
    RunPopupMenu(mainMenu, false, menuChoice, outcome);
    if (!RunMainMenuItem(menuChoice)) return;
    DrawMainScreen();
    DrawFootLines();
  }
}
