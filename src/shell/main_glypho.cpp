// Entry of glypho, the program that creates and plays Glyphograms.
#include "shell/shell.h"

int main(int argc, char** argv) {
  return RunFromCommandLine(argc, argv);
}
