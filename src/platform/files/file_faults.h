// Fault injection for the file layer, used only by tests: makes one chosen file operation fail
// with a chosen errno, as a full disk or a failing drive would; and the file layer's flushes to
// disk, counted so that tests can see them.
#pragma once

#include <vector>

// The nth file operation from now (1 = the next one) fails with errno `err`.
void InjectFileFault(int nth, int err);

// Like InjectFileFault, but when the chosen operation is a write it first puts down half of its
// bytes, as a disk that fills up or fails in the middle of a write.
void InjectTornFileFault(int nth, int err);

// True when the fault FileFaultDue has just reported is a torn one.
bool FileFaultIsTorn();

// Removes any pending fault and restarts the operation count.
void ClearFileFaults();

// File operations counted since the last ClearFileFaults (or the start).
int FileOperationCount();

// Called by the file layer before each operation: counts it, and answers true (with the errno
// in `err`) when this is the operation that is to fail.
bool FileFaultDue(int& err);

// Flushes to disk asked for since the last ClearFileFaults (or the start): of a file's contents,
// and of a directory after a rename, so that a test can see that a write meant to survive a
// power cut asks for them.
int FileFlushCount();
int DirectoryFlushCount();

// The flushes asked for since the last ClearFileFaults, in order (the first kFlushesKept): the
// descriptor flushed and whether it was a directory's, so that a test can see which file each
// flush was for and that it came before the write it protects.
struct FlushAsked {
  int fd;
  bool directory;
};
constexpr int kFlushesKept = 16;
std::vector<FlushAsked> FlushesAsked();

// fsync(fd) for the file layer, counted: a file's contents, or a directory's entries; and
// fdatasync(fd), a file's contents without its times (counted as a file's flush).
int FlushFileToDisk(int fd);
int FlushFileDataToDisk(int fd);
int FlushDirectoryToDisk(int fd);
