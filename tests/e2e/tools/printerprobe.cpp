// printerprobe: the real printer chosen by GLYPHO_PRINTER, without the screen, for the
// end-to-end tests and for people setting up a printer. "printerprobe" prints the printer in
// use and the ready test's outcome (0 ready, 1 out of paper, 2 off line, 3 busy, 4 I/O error);
// "printerprobe print" then prints the request form when the printer is ready (exit 0), ends with
// its run-time error when the printer fails, or exits 2 when it is not ready.
#include <cstdio>
#include <cstring>

#include "info/announcement.h"
#include "platform/printer.h"
#include "screen/printer_status.h"

int main(int argc, char** argv) {
  const bool print = argc > 1 && std::strcmp(argv[1], "print") == 0;
  PrinterOpen();
  const int outcome = PrinterStatus();
  std::printf("printer %s\noutcome %d\n", PrinterDescription().c_str(), outcome);
  std::fflush(stdout);
  if (!print) return 0;
  if (outcome != 0) return 2;
  PrintRequestForm();
  std::printf("printed\n");
  return 0;
}
