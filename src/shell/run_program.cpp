// The command-line entry shared by both programs: --help and --version, start-up in its fixed
// order, the title sequence switch, and the end on a cleared light grey screen.
#include <cstdio>
#include <cstring>

#include "info/title_screens.h"
#include "platform/printer.h"
#include "platform/session.h"
#include "player/solve_record.h"
#include "player/solving_aids.h"
#include "screen/screen.h"
#include "shell/deliverable.h"
#include "shell/shell.h"

namespace {

void PrintUsage(const char* namePrefix) {
  std::printf(
      "Usage: %s%s [/nl]\n"
      "       %s%s [/nl] --aids\n"
      "       %s%s --solved\n"
      "%s\n"
      "\n"
      "  /nl          start at the main menu, without the title screens\n"
      "  --aids       the solver's aids: counts, duplicate letters, a note and record of solves\n"
      "  --solved     print the record of solves and exit\n"
      "  -h, --help   show this text and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "Puzzle files are looked up in the current directory.\n",
      namePrefix, programIdentity.name, namePrefix, programIdentity.name, namePrefix,
      programIdentity.name, programIdentity.purpose);
}

// The release of Glypho, which glyphomake and the manual pages report too. (glypho's main
// menu keeps its own heading, "Version 1.0".)
void PrintVersion(const char* namePrefix) {
  std::printf("%s%s (Glypho) %s\n", namePrefix, programIdentity.name, GLYPHO_VERSION);
}

}  // namespace

bool SkipsTitleScreens(int argc, char** argv) {
  return argc > 1 && argv[1] != nullptr && std::strcmp(argv[1], "/nl") == 0;
}

void RunProgram(int argc, char** argv) {
  if (!SkipsTitleScreens(argc, argv)) {
    SetCursorShape(CursorShape::Hidden);
    ShowLogoScreen();
    ShowTitleAnimation();
    SetCursorShape(CursorShape::Underline);
  }
  MainMenuLoop();
  SetColors(LightGrey, Black);
  SetCursorShape(CursorShape::Underline);
  ClearTextWindow();
}

int RunFromCommandLine(int argc, char** argv, const char* namePrefix) {
  // Unix conventions come first and never take the screen; every other argument is left to
  // the "/nl" rule, which looks at the first argument only.
  if (argc > 1 && argv[1] != nullptr) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      PrintUsage(namePrefix);
      return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
      PrintVersion(namePrefix);
      return 0;
    }
    if (std::strcmp(argv[1], "--solved") == 0) {
      const std::string name = std::string(namePrefix) + programIdentity.name;
      return PrintSolveRecord(stdout, stderr, name.c_str());
    }
  }
  const std::string name = std::string(namePrefix) + programIdentity.name;
  SetSolverAids(AidsRequested(argc, argv, name));
  if (SolverAidsOn()) ReportDamagedSolveRecord(name);

  PlatformStart();
  SetTextWindow(1, 1, 80, 25);
  InitScreen();
  InitInput();
  InitWindows();
  footerText = BuildFooterText();
  PrinterOpen();
  RunProgram(argc, argv);
  PlatformEnd();
  return 0;
}
