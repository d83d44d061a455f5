// The program shell shared by glypho and glyphoplay: the command-line entry, start-up, the main
// menu loop, the main screen with its banner, and the two foot lines that many screens show.
#pragma once

#include <cstdint>
#include <string>

#include "screen/popup_menu.h"
#include "shell_parts/foot_lines.h"
#include "shell_parts/main_menu_look.h"

// --- Module-level state, one of each for the whole run.
extern PopupMenuSpec mainMenu;  // filled once by SetUpMainMenu, run unchanged every time
extern int16_t menuChoice;      // the highlighted and chosen item, kept between menu runs

// The whole program: --help and --version are answered on standard output without taking the
// screen; otherwise start-up, RunProgram and the end. Returns the exit code (0). `namePrefix`
// goes before the program's name in those answers ("x" for the window programs).
int RunFromCommandLine(int argc, char** argv, const char* namePrefix = "");

// True when the first argument is exactly "/nl": the title screens are skipped.
bool SkipsTitleScreens(int argc, char** argv);

// True when the solver's aids are asked for: --aids among the arguments, or GLYPHO_AIDS=on.
// Another value than on or off is reported on standard error (naming `programName`).
bool AidsRequested(int argc, char** argv, const std::string& programName);
// With the aids on, at start: each damaged line of the record of solves, on standard error.
void ReportDamagedSolveRecord(const std::string& programName);

// The title sequence unless skipped, the main menu until Quit, then a cleared light grey screen.
void RunProgram(int argc, char** argv);

// Runs the main menu and the actions chosen from it until Quit is chosen.
void MainMenuLoop();

// --- The main screen (the foot lines: shell_parts/foot_lines.h).
void DrawMainScreen();                         // the backdrop with the maker's banner
void DrawBackdrop(const std::string& banner);  // shaded blue screen, banner box on rows 1-3
