// Entry of glyphoplay, the program that plays Glyphograms.
#include "shell/shell.h"

int main(int argc, char** argv) {
  return RunFromCommandLine(argc, argv);
}
