// glyphoplay's main menu: play, the announcement and Quit, and what each item runs. This
// program has no editor and links none of its code.
#include "info/announcement.h"
#include "player/player.h"
#include "shell/deliverable.h"
#include "shell_parts/main_menu_look.h"

const ProgramIdentity programIdentity = {
    "glyphoplay",
    "Play Glyphograms, cryptogram puzzles of short quotations.",
};

void SetUpMainMenu(PopupMenuSpec& spec) {
  SetMenuDefaults(spec);
  spec.title = "G L Y P H O";
  spec.subtitle = "Version 1.1";
  spec.items[0] = "Play GLYPHO";
  spec.items[1] = "Announcement";
  spec.items[2] = "Quit";
  spec.itemCount = 3;
  SetMainMenuLook(spec);
}

bool RunMainMenuItem(int16_t item) {
  switch (item) {
    case 1:  // Play GLYPHO
      PlayGlyphograms();
      return true;
    case 2:  // Announcement
      ShowAnnouncement();
      return true;
    default:  // Quit
      return false;
  }
}
