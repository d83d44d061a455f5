// The main menu's layout and colours, shared by both programs' menus.
#include "shell/main_menu_look.h"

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
