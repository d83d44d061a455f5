// The program shell shared by glypho and glyphoplay: the command-line entry, start-up, the main
// menu loop, the main screen with its banner, and the two foot lines that many screens show.
#pragma once

#include <cstdint>
#include <string>

#include "screen/popup_menu.h"

// --- Module-level state, one of each for the whole run.
extern PopupMenuSpec mainMenu;  // filled once by SetUpMainMenu, run unchanged every time
extern int16_t menuChoice;      // the highlighted and chosen item, kept between menu runs
extern std::string footerText;  // the 80-character text of row 24, built once at start-up

// The whole program: --help and --version are answered on standard output without taking the
// screen; otherwise start-up, RunProgram and the end. Returns the exit code (0).
int RunFromCommandLine(int argc, char** argv);

// True when the first argument is exactly "/nl": the title screens are skipped.
bool SkipsTitleScreens(int argc, char** argv);

// The title sequence unless skipped, the main menu until Quit, then a cleared light grey screen.
void RunProgram(int argc, char** argv);

// Runs the main menu and the actions chosen from it until Quit is chosen.
void MainMenuLoop();

// The main menu's layout and colours, the same in both programs: function-key prefixes, a
// centred box from row 10 with a shadowed double frame, white on red for the highlight, black
// items on cyan, and Esc moving to the last item instead of leaving.
void SetMainMenuLook(PopupMenuSpec& spec);

// --- The main screen and the foot lines.
void DrawMainScreen();                         // the backdrop with the maker's banner
void DrawBackdrop(const std::string& banner);  // shaded blue screen, banner box on rows 1-3
void DrawFootLines();                          // rows 24 and 25
void DrawBottomLine();                         // row 25 only
std::string BuildFooterText();                 // the row-24 text, centred in 80 columns
