// The test-only fault switch of the file layer: a countdown to the one operation that fails,
// and the count of flushes to disk.
#include "platform/file_faults.h"

#include <unistd.h>

namespace {
int operationsCounted = 0;
int failAt = 0;  // operation number that fails; 0 when none is set
int failErr = 0;
bool failTorn = false;  // the pending fault is a torn one
bool lastTorn = false;  // the fault last reported was a torn one
int fileFlushes = 0;
int directoryFlushes = 0;
}  // namespace

void InjectFileFault(int nth, int err) {
  failAt = operationsCounted + nth;
  failErr = err;
  failTorn = false;
}

void InjectTornFileFault(int nth, int err) {
  InjectFileFault(nth, err);
  failTorn = true;
}

bool FileFaultIsTorn() {
  return lastTorn;
}

void ClearFileFaults() {
  operationsCounted = 0;
  failAt = 0;
  failErr = 0;
  failTorn = lastTorn = false;
  fileFlushes = directoryFlushes = 0;
}

int FileOperationCount() {
  return operationsCounted;
}

bool FileFaultDue(int& err) {
  ++operationsCounted;
  if (failAt == 0 || operationsCounted != failAt) return false;
  failAt = 0;
  err = failErr;
  lastTorn = failTorn;
  return true;
}

int FileFlushCount() {
  return fileFlushes;
}

int DirectoryFlushCount() {
  return directoryFlushes;
}

int FlushFileToDisk(int fd) {
  ++fileFlushes;
  return fsync(fd);
}

int FlushFileDataToDisk(int fd) {
  ++fileFlushes;
  return fdatasync(fd);
}

int FlushDirectoryToDisk(int fd) {
  ++directoryFlushes;
  return fsync(fd);
}
