// The printer's ready test, from the BIOS status byte.
#pragma once

int PrinterStatus();  // 0 ready, 1 out of paper, 2 off line, 3 busy, 4 I/O error
bool PrinterReady();
