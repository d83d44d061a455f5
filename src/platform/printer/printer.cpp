// The real printer: which kind stands in for "LPT1" is chosen once at start-up from the
// GLYPHO_PRINTER setting (see printer_map.h for its forms), and every call goes to that kind.
#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/printer_map.h"
#include "platform/printer/printer_kinds.h"
#include "platform/run_error.h"

PrinterJob printerJob;

int OpenForAppending(const std::string& path, int extraFlags) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | extraFlags,
                0666);
  if (fd < 0) return -1;
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void PrinterOpen() {
  if (printerJob.opened) return;
  printerJob.opened = true;
  // A printer that goes away in the middle of a job (a pipe's reader, the spooler's socket)
  // must end the program with its run-time error, not silently by the signal.
  signal(SIGPIPE, SIG_IGN);
  printerJob.setting = ParsePrinterSetting(std::getenv("GLYPHO_PRINTER"));
  switch (printerJob.setting.kind) {
    case PrinterKind::Cups:
      CupsUseQueue(printerJob.setting.target);
      break;
    case PrinterKind::Device:
      DeviceOpen(printerJob.setting.target);
      break;
    case PrinterKind::File:
      FileOpen(printerJob.setting.target);
      break;
    case PrinterKind::None:
      break;
  }
}

uint8_t PrinterStatusByte() {
  switch (printerJob.setting.kind) {
    case PrinterKind::Cups:
      return CupsStatusByte();
    case PrinterKind::Device:
      return DeviceStatusByte();
    case PrinterKind::File:
      return FileStatusByte();
    case PrinterKind::None:
      break;
  }
  return kStatusNotConnected;
}

bool PrinterWrite(const std::string& bytes) {
  printerJob.failureCode = kErrDeviceWriteFault;
  switch (printerJob.setting.kind) {
    case PrinterKind::Cups:
      return CupsWrite(bytes);
    case PrinterKind::Device:
      return DeviceWrite(bytes);
    case PrinterKind::File:
      return FileWrite(bytes);
    case PrinterKind::None:
      break;
  }
  return false;
}

bool PrinterEndJob() {
  printerJob.failureCode = kErrDeviceWriteFault;
  if (printerJob.setting.kind == PrinterKind::Cups) return CupsEndJob();
  return printerJob.setting.kind != PrinterKind::None;
}

void PrinterDescribeJobs(const std::string& title, const std::string& format) {
  CupsDescribeJobs(title, format);
}

int PrinterFailureCode() {
  return printerJob.failureCode;
}

std::string PrinterDescription() {
  switch (printerJob.setting.kind) {
    case PrinterKind::Cups:
      return printerJob.setting.target.empty() ? "cups" : "cups:" + printerJob.setting.target;
    case PrinterKind::Device:
      return "device:" + printerJob.setting.target;
    case PrinterKind::File:
      return "file:" + printerJob.setting.target;
    case PrinterKind::None:
      break;
  }
  return "none (" + printerJob.setting.target + ")";
}
