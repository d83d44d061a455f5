// What differs between glypho and glyphoplay: the main menu's contents, what its items run,
// and the program's name and purpose for --help and --version. Each program links exactly one
// definition of these.
#pragma once

#include <cstdint>

#include "screen/popup_menu.h"

// Applies SetMenuDefaults, then this program's main-menu values.
void SetUpMainMenu(PopupMenuSpec& spec);

// Runs the action of main-menu item `item` to completion. False when the item is Quit.
bool RunMainMenuItem(int16_t item);

struct ProgramIdentity {
  const char* name;     // the command's name, "glypho" or "glyphoplay"
  const char* purpose;  // one line for --help
};

extern const ProgramIdentity programIdentity;
