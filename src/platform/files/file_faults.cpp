// The test-only fault switch of the file layer: a countdown to the one operation that fails,
// and the count of flushes to disk.
#include "platform/files/file_faults.h"

#include <unistd.h>

namespace {
// The switch and the counts as ClearFileFaults leaves them.
struct FileFaults {
  int operationsCounted = 0;
  int failAt = 0;  // operation number that fails; 0 when none is set
  int failErr = 0;
  bool failTorn = false;  // the pending fault is a torn one
  bool lastTorn = false;  // the fault last reported was a torn one
  int fileFlushes = 0;
  int directoryFlushes = 0;
  FlushAsked asked[kFlushesKept] = {};
  int askedCount = 0;
};
FileFaults faults;

void NoteFlush(int fd, bool directory) {
  if (faults.askedCount < kFlushesKept) faults.asked[faults.askedCount++] = {fd, directory};
}
}  // namespace

void InjectFileFault(int nth, int err) {
  faults.failAt = faults.operationsCounted + nth;
  faults.failErr = err;
  faults.failTorn = false;
}

void InjectTornFileFault(int nth, int err) {
  InjectFileFault(nth, err);
  faults.failTorn = true;
}

bool FileFaultIsTorn() {
  return faults.lastTorn;
}

void ClearFileFaults() {
  faults = {};
}

int FileOperationCount() {
  return faults.operationsCounted;
}

bool FileFaultDue(int& err) {
  ++faults.operationsCounted;
  if (faults.failAt == 0 || faults.operationsCounted != faults.failAt) return false;
  faults.failAt = 0;
  err = faults.failErr;
  faults.lastTorn = faults.failTorn;
  return true;
}

int FileFlushCount() {
  return faults.fileFlushes;
}

int DirectoryFlushCount() {
  return faults.directoryFlushes;
}

std::vector<FlushAsked> FlushesAsked() {
  return std::vector<FlushAsked>(faults.asked, faults.asked + faults.askedCount);
}

int FlushFileToDisk(int fd) {
  ++faults.fileFlushes;
  NoteFlush(fd, false);
  return fsync(fd);
}

int FlushFileDataToDisk(int fd) {
  ++faults.fileFlushes;
  NoteFlush(fd, false);
#ifdef __EMSCRIPTEN__
  return fsync(fd);  // in the browser only fsync writes the folder through to its storage
#else
  return fdatasync(fd);
#endif
}

int FlushDirectoryToDisk(int fd) {
  ++faults.directoryFlushes;
  NoteFlush(fd, true);
  return fsync(fd);
}
