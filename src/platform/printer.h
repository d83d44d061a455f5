// The printer on "LPT1": a raw byte stream and the BIOS status byte (bit 3 I/O error, bit 4
// selected, bit 5 out of paper, bit 7 not busy).
// Every function here is part of the platform seam listed in platform/session.h.
#pragma once

#include <cstdint>
#include <string>

void PrinterOpen();                           // at start-up; never fails the program
uint8_t PrinterStatusByte();                  // the BIOS status of printer 0
bool PrinterWrite(const std::string& bytes);  // false when the printer failed

// Ends the job written so far: a spooler receives it now, as one job; a device or a file has
// had every byte already. False when the printer failed.
bool PrinterEndJob();

// The title and the document format (a MIME type such as "application/pdf") that a spooler is
// given for the jobs ended from now on; a device or a file takes the bytes alone. Until this is
// called, jobs are the request form: "Glypho request form", raw.
void PrinterDescribeJobs(const std::string& title, const std::string& format);

// The run-time error number of the last failed PrinterWrite or PrinterEndJob: the device write
// fault (160), or the error of the underlying write (for example 101 for a full disk).
int PrinterFailureCode();

// Which printer is in use, for people: "cups", "cups:QUEUE", "device:PATH", "file:PATH", or
// "none (...)" with the reason when the setting is not understood.
std::string PrinterDescription();
