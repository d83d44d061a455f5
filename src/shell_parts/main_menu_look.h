// The main menu's layout and colours, the same in both programs.
#pragma once

#include "screen/popup_menu.h"

// Function-key prefixes, a centred box from row 10 with a shadowed double frame, white on red
// for the highlight, black items on cyan, and Esc moving to the last item instead of leaving.
void SetMainMenuLook(PopupMenuSpec& spec);
