// Runs of records through pread/pwrite at the first record's offset, checked at once like every
// other file operation (and counted as one operation for the test fault switch).
#include "platform/files/record_runs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

#include "platform/base/write_all.h"
#include "platform/files/file_fail.h"
#include "platform/files/file_faults.h"
#include "platform/files/file_locks.h"
#include "platform/run_error.h"

namespace {

off_t OffsetOf(const RecordFile& file) {
  return static_cast<off_t>(file.position) * file.recordSize;
}

int64_t RecordsIn(const RecordFile& file, size_t bytes) {
  assert(file.recordSize > 0 && bytes % static_cast<size_t>(file.recordSize) == 0);
  return static_cast<int64_t>(bytes / static_cast<size_t>(file.recordSize));
}

}  // namespace

void ReadRecordRun(RecordFile& file, std::span<uint8_t> bytes) {
  if (file.fd < 0) RunError(kErrFileNotOpen);
  const int64_t records = RecordsIn(file, bytes.size());
  int injected = 0;
  if (FileFaultDue(injected)) Fail(injected, kErrDiskRead);
  const off_t offset = OffsetOf(file);
  // A shared lock, so that no other program's record write is read half-done.
  // Where the caller holds a lock already (LockRecordsForReading), none is taken here.
  const bool ownLock = !file.locked && !file.readLocked;
  if (ownLock && !LockRecordsOf(file.fd, LockKind::Shared)) RunError(kErrAccessDenied);
  size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    ssize_t got =
        pread(file.fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      err = got < 0 ? errno : -1;  // -1: fewer whole records left than asked for
      break;
    }
    done += static_cast<size_t>(got);
  }
  if (ownLock) UnlockRecordsOf(file.fd);
  if (err > 0) Fail(err, kErrDiskRead);
  if (err < 0) RunError(kErrDiskRead);
  file.position += records;
}

void WriteRecordRun(RecordFile& file, std::span<const uint8_t> bytes) {
  if (file.fd < 0) RunError(kErrFileNotOpen);
  const int64_t records = RecordsIn(file, bytes.size());
  // No record is written where its number would not fit (the file would be refused).
  if (file.position + records > kMaxRecords) RunError(kErrRangeCheck);
  int injected = 0;
  const bool fault = FileFaultDue(injected);
  if (fault && !FileFaultIsTorn()) Fail(injected, kErrDiskWrite);
  struct stat info {};
  if (fstat(file.fd, &info) != 0) Fail(errno, kErrDiskWrite);
  const off_t offset = OffsetOf(file);
  // A torn fault puts down half the bytes, then fails as the disk would.
  const size_t limit = fault ? bytes.size() / 2 : bytes.size();
  int err = 0;
  size_t done = 0;
  WriteAllAt(file.fd, bytes.data(), limit, offset, err, done);
  if (fault) err = injected;
  if (err == 0) {
    file.position += records;
    return;
  }
  if (offset + static_cast<off_t>(done) > info.st_size && ftruncate(file.fd, info.st_size) != 0) {
    // Nothing more can be done; readers ignore bytes after the last whole record.
  }
  Fail(err, kErrDiskWrite);
}
