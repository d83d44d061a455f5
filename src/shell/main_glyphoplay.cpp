// Entry of glyphoplay, the program that plays Glyphograms.
#include "shell/shell.h"

// The window programs are built from this file too, with GLYPHO_NAME_PREFIX "x" (xglypho,
// xglyphoplay), which --help and --version put before the name.
#ifndef GLYPHO_NAME_PREFIX
#define GLYPHO_NAME_PREFIX ""
#endif

int main(int argc, char** argv) {
  return RunFromCommandLine(argc, argv, GLYPHO_NAME_PREFIX);
}
