// A printer device file as the printer (a USB printer /dev/usb/lp0, a parallel port /dev/lp0,
// or any character device): opened at start-up, written raw, its status read with the kernel's
// line printer status request. A device that is missing or refuses opening is not ready.
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/printer_map.h"
#include "platform/base/write_all.h"
#include "platform/printer/printer_kinds.h"
#include "platform/run_error.h"

namespace {

// usblp answers the status request with the USB port status; the parallel lp driver (major 6),
// and any other driver that answers it, with the parallel port's status register.
constexpr unsigned kUsbPrinterMajor = 180;

void OpenDevice() {
  // Appending keeps a regular file named by mistake from being overwritten from its start.
  const int fd = OpenForAppending(printerJob.devicePath, 0);
  if (fd < 0) return;
  struct stat info;
  printerJob.usbPrinter =
      fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) == kUsbPrinterMajor;
  printerJob.deviceFd = fd;
}

}  // namespace

void DeviceOpen(const std::string& path) {
  printerJob.devicePath = path;
  OpenDevice();
}

uint8_t DeviceStatusByte() {
  // A printer plugged in or switched on after start-up is found when the user asks to print.
  if (printerJob.deviceFd < 0) OpenDevice();
  if (printerJob.deviceFd < 0) return kStatusNotConnected;
  int raw = 0;
  if (ioctl(printerJob.deviceFd, LPGETSTATUS, &raw) != 0) {
    // A device without status lines (a serial line, /dev/null) takes what it is sent.
    if (errno == ENOTTY || errno == EINVAL) return kStatusReady;
    return kStatusDeviceFailure;
  }
  const uint8_t lines = static_cast<uint8_t>(raw);
  return printerJob.usbPrinter ? StatusFromUsbPrinter(lines) : StatusFromParallelPort(lines);
}

bool DeviceWrite(const std::string& bytes) {
  int err = 0;
  if (printerJob.deviceFd >= 0 && WriteAll(printerJob.deviceFd, bytes.data(), bytes.size(), err))
    return true;
  // Whatever the device said: a printer's write fault.
  printerJob.failureCode = kErrDeviceWriteFault;
  return false;
}
