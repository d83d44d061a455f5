// A plain file as the printer: opened at start-up for appending (created when missing), so
// that every printed form is added to the end; always ready once it is open.
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/printer_map.h"
#include "platform/base/run_error_codes.h"
#include "platform/base/write_all.h"
#include "platform/printer/printer_kinds.h"
#include "platform/run_error.h"

namespace {
void OpenFile() {
  printerJob.fileFd = OpenForAppending(printerJob.filePath, O_CREAT);
}
}  // namespace

void FileOpen(const std::string& path) {
  printerJob.filePath = path;
  OpenFile();
}

uint8_t FileStatusByte() {
  // A file that could not be opened at start-up (a folder made later, a permission fixed)
  // gets another chance whenever the user asks to print.
  if (printerJob.fileFd < 0) OpenFile();
  return printerJob.fileFd >= 0 ? kStatusReady : kStatusDeviceFailure;
}

bool FileWrite(const std::string& bytes) {
  int err = 0;
  if (printerJob.fileFd >= 0 && WriteAll(printerJob.fileFd, bytes.data(), bytes.size(), err))
    return true;
  printerJob.failureCode =
      printerJob.fileFd < 0 ? kErrFileNotOpen : RunErrorCodeFor(err, kErrDiskWrite);
  return false;
}
