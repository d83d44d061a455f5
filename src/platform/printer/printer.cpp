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

namespace {
PrinterSetting setting = {PrinterKind::None, "the printer was not opened"};
bool opened = false;
int failureCode = kErrDeviceWriteFault;
}  // namespace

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
  if (opened) return;
  opened = true;
  // A printer that goes away in the middle of a job (a pipe's reader, the spooler's socket)
  // must end the program with its run-time error, not silently by the signal.
  signal(SIGPIPE, SIG_IGN);
  setting = ParsePrinterSetting(std::getenv("GLYPHO_PRINTER"));
  switch (setting.kind) {
    case PrinterKind::Cups:
      CupsUseQueue(setting.target);
      break;
    case PrinterKind::Device:
      DeviceOpen(setting.target);
      break;
    case PrinterKind::File:
      FileOpen(setting.target);
      break;
    case PrinterKind::None:
      break;
  }
}

uint8_t PrinterStatusByte() {
  switch (setting.kind) {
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
  failureCode = kErrDeviceWriteFault;
  switch (setting.kind) {
    case PrinterKind::Cups:
      return CupsWrite(bytes);
    case PrinterKind::Device:
      return DeviceWrite(bytes, failureCode);
    case PrinterKind::File:
      return FileWrite(bytes, failureCode);
    case PrinterKind::None:
      break;
  }
  return false;
}

bool PrinterEndJob() {
  failureCode = kErrDeviceWriteFault;
  if (setting.kind == PrinterKind::Cups) return CupsEndJob();
  return setting.kind != PrinterKind::None;
}

void PrinterDescribeJobs(const std::string& title, const std::string& format) {
  CupsDescribeJobs(title, format);
}

int PrinterFailureCode() {
  return failureCode;
}

std::string PrinterDescription() {
  switch (setting.kind) {
    case PrinterKind::Cups:
      return setting.target.empty() ? "cups" : "cups:" + setting.target;
    case PrinterKind::Device:
      return "device:" + setting.target;
    case PrinterKind::File:
      return "file:" + setting.target;
    case PrinterKind::None:
      break;
  }
  return "none (" + setting.target + ")";
}
