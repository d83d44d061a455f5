// glypho's main menu: create, play, the announcement and Quit, and what each item runs.
#include "editor/editor.h"
#include "info/announcement.h"
#include "player/player.h"
#include "shell/deliverable.h"
#include "shell_parts/main_menu_look.h"

const ProgramIdentity programIdentity = {
    "glypho",
    "Create and play Glyphograms, cryptogram puzzles of short quotations.",
};

void SetUpMainMenu(PopupMenuSpec& spec) {
  SetMenuDefaults(spec);
  spec.title = "G L Y P H O";
  spec.subtitle = "Version 1.0";
  spec.items[0] = "Create Glyphograms";
  spec.items[1] = "Play GLYPHO";
  spec.items[2] = "Announcement";
  spec.items[3] = "Quit";
  spec.itemCount = 4;
  SetMainMenuLook(spec);
}

bool RunMainMenuItem(int16_t item) {
  switch (item) {
    case 1:  // Create Glyphograms
      RunEditor();
      return true;
    case 2:  // Play GLYPHO
      PlayGlyphograms();
      return true;
    case 3:  // Announcement
      ShowAnnouncement();
      return true;
    default:  // Quit
      return false;
  }
}
