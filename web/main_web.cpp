// Entry of glypho and glyphoplay on the web page (which of the two is the deliverable linked):
// the same command line as on a terminal, the page's arguments; when the program ends, the
// page is told.
#include "platform/web/web_state.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const int status = RunFromCommandLine(argc, argv, "");
  PageProgramEnded(status, "");
  return status;
}
