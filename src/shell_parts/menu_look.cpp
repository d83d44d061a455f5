// The main menu's layout and colours, shared by both programs' menus.
#include "screen/colours.h"
#include "shell_parts/main_menu_look.h"

void SetMainMenuLook(PopupMenuSpec& spec) {
  spec.itemsPerRow = 1;
  spec.prefixStyle = MenuPrefix::FunctionKeys;
  spec.boxLeft = 0;
  spec.boxTop = 10;
  spec.frameStyle = 7;
  spec.headingColour = White;
  spec.highlightBackground = Red;
  spec.itemColour = Black;
  spec.menuBackground = Cyan;
  spec.frameColour = Blue;
  spec.margin = 3;
  spec.escapeAllowed = false;
}
