// The printer's ready test: the status byte of printer 0 mapped to ready, out of paper, off
// line, busy or an input/output error.
#include "screen/printer_status.h"

#include "platform/printer.h"

int PrinterStatus() {
  const uint8_t s = PrinterStatusByte();
  if ((s & 0xB8) == 0x90) return 0;  // not busy, selected, paper present, no error
  if (s & 0x20) return 1;            // out of paper
  if (!(s & 0x10)) return 2;         // not selected: off line
  if (!(s & 0x80)) return 3;         // busy
  return 4;                          // I/O error
}

bool PrinterReady() {
  return PrinterStatus() == 0;
}
