// The printer on "LPT1": a raw byte stream and the BIOS status byte (bit 3 I/O error, bit 4
// selected, bit 5 out of paper, bit 7 not busy).
#pragma once

#include <cstdint>
#include <string>

void PrinterOpen();                           // at start-up; never fails the program
uint8_t PrinterStatusByte();                  // the BIOS status of printer 0
bool PrinterWrite(const std::string& bytes);  // false when the printer failed
