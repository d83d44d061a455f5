// The three kinds of real printer behind platform/printer.h, each in its own file: the print
// spooler (printer_cups.cpp), a printer device (printer_device.cpp) and a plain file
// (printer_file.cpp). printer.cpp chooses one from the GLYPHO_PRINTER setting.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/printer_map.h"
#include "platform/run_error.h"

// CUPS_FORMAT_RAW, the spooler's default job format (printer_cups.cpp checks the two agree).
constexpr const char* kRawJobFormat = "application/vnd.cups-raw";

// Everything the real printer keeps for the run: the chosen kind and, for each kind, its state.
struct PrinterJob {
  PrinterSetting setting = {PrinterKind::None, "the printer was not opened"};
  bool opened = false;
  int failureCode = kErrDeviceWriteFault;  // the run-time error of the last failed write

  // A printer device.
  int deviceFd = -1;
  std::string devicePath;
  bool usbPrinter = false;

  // A plain file.
  int fileFd = -1;
  std::string filePath;

  // The spooler.
  std::string queueName;  // empty: the default destination
  std::string jobBytes;   // written since the last job ended
  std::string jobTitle = "Glypho request form";
  std::string jobFormat = kRawJobFormat;
};
extern PrinterJob printerJob;  // defined in printer.cpp

// --- The print spooler: nothing is contacted until the status is asked or a job is ended.
void CupsUseQueue(const std::string& queue);  // empty: the default destination
uint8_t CupsStatusByte();
bool CupsWrite(const std::string& bytes);  // kept until the job ends
bool CupsEndJob();                         // sends what was written as one job
void CupsDescribeJobs(const std::string& title, const std::string& format);

// --- A printer device such as /dev/usb/lp0 or /dev/lp0, written raw.
void DeviceOpen(const std::string& path);
uint8_t DeviceStatusByte();
bool DeviceWrite(const std::string& bytes);  // false: printerJob.failureCode says why

// --- A plain file, appended to; always ready once it is open.
void FileOpen(const std::string& path);
uint8_t FileStatusByte();
bool FileWrite(const std::string& bytes);  // false: printerJob.failureCode says why

// Opens path for appending (with extra open flags such as O_CREAT) without waiting while it
// opens, so that a switched-off printer or a pipe without a reader cannot hold up the start,
// then makes writes to it wait as usual. -1 when it cannot be opened.
int OpenForAppending(const std::string& path, int extraFlags);
