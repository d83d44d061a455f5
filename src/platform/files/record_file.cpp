// Files of fixed-size records on top of POSIX descriptors. Reads and writes go through
// pread/pwrite at the record's offset, so there is no buffer to flush and positioning is free;
// each operation is checked at once and a failure goes to RunError with the mapped number.
// Replacing one record goes through the file's journal (record_journal.h); replacing a whole
// file through a new file renamed over it.
#include "platform/files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>

#include "platform/files/dir_search.h"
#include "platform/files/file_fail.h"
#include "platform/files/file_faults.h"
#include "platform/files/file_locks.h"
#include "platform/files/hidden_names.h"
#include "platform/files/record_journal.h"
#include "platform/files/record_runs.h"
#include "platform/run_error.h"

namespace {

// Counts the operation for the test fault switch and fails it when it is the chosen one.
void CheckInjectedFault(int fallback) {
  int err = 0;
  if (FileFaultDue(err)) Fail(err, fallback);
}

void RequireOpen(const RecordFile& file) {
  if (file.fd < 0) RunError(kErrFileNotOpen);
}

// The directory entry that `name` refers to: an existing entry equal to it ignoring letter
// case, or `name` itself for a file that does not exist yet.
std::string ResolveName(const std::string& name) {
  std::string existing = FindExistingName(name);
  return existing.empty() ? name : existing;
}

// The file this program holds for itself (HoldFileForProgram), -1 when none.
int heldFd = -1;
uint64_t heldDevice = 0;
uint64_t heldInode = 0;

// Refuses, with error 5, anything at `name` that is not a regular file (a link is followed).
void RequireRegularOrMissing(const std::string& name) {
  struct stat info {};
  if (stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) RunError(kErrAccessDenied);
}

// The file a name leads to: the name itself, or the target of a symbolic link.
std::string RealPathOf(const std::string& name) {
  struct stat link {};
  if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
  char* real = realpath(name.c_str(), nullptr);
  if (real == nullptr) return name;
  std::string path = real;
  free(real);
  return path;
}

// The file that replacing `name` replaces: `name` itself, or the file a symbolic link there
// leads to, so that the link stays and every name of the file sees the new one. A link that
// leads nowhere is refused as a missing file is.
std::string ReplacedFileOf(const std::string& name) {
  struct stat link {};
  if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) Fail(errno, kErrFileNotFound);
  return RealPathOf(name);
}

// Refuses, with error 5, a file to be replaced that is not a regular file or may not be
// written; gives the mode the new file takes over.
mode_t RequireReplaceableFile(const std::string& existing) {
  struct stat info {};
  if (stat(existing.c_str(), &info) != 0) Fail(errno, kErrAccessDenied);
  if (!S_ISREG(info.st_mode)) RunError(kErrAccessDenied);
  if (faccessat(AT_FDCWD, existing.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno, kErrAccessDenied);
  return info.st_mode & 07777;
}

// Closes the descriptor and reports a failure of the close itself.
void CloseDescriptor(RecordFile& file) {
  int fd = file.fd;
  file.fd = -1;
  file.locked = false;  // closing the descriptor lets go of its locks
  file.readLocked = false;
  file.countUnderLock = -1;
  int err = 0;
  bool injected = FileFaultDue(err);
  if (close(fd) != 0 && !injected) err = errno, injected = true;
  if (injected) Fail(err, kErrDiskWrite);
}

// A journal left by a killed program is dealt with before anyone reads the file. Playing it
// back writes, so a file opened for reading only is opened once more for it; where this user
// may not write the file, the journal is left for a program that may. False when another
// program keeps the file locked all the bounded wait: nothing was done.
bool DealWithJournal(RecordFile& file, int flags) {
  const int openFd = file.fd;
  int fd = openFd;
  if ((flags & O_ACCMODE) == O_RDONLY) {
    fd = open(file.diskName.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_dev != file.device ||
        info.st_ino != file.inode) {
      if (fd >= 0) close(fd);
      return true;
    }
  }
  if (!LockRecordsOf(fd, LockKind::Exclusive)) {
    if (fd != openFd) close(fd);
    return false;
  }
  file.fd = fd;
  if (flags & O_TRUNC) {
    DropJournalOf(file.realPath);
  } else {
    ReplayJournal(file);
  }
  UnlockRecordsOf(fd);
  file.fd = openFd;
  if (fd != openFd) close(fd);
  return true;
}

// Opens the file; false (the file closed again) when a journal must be played back and another
// program keeps the file locked: then error 5 unless `mayBeBusy`.
bool OpenDescriptor(RecordFile& file, int flags, mode_t mode, bool mayBeBusy = false) {
  if (file.fd >= 0) CloseDescriptor(file);
  file.replaceTarget.clear();
  file.tempPath.clear();
  file.locked = false;
  file.readLocked = false;
  file.swept = false;
  file.countUnderLock = -1;
  file.diskName = ResolveName(file.name);
  CheckInjectedFault(kErrAccessDenied);
  RequireRegularOrMissing(file.diskName);
  int fd;
  do {
    // O_NONBLOCK: something swapped in after the check above must not hold the open up; it
    // changes nothing for a regular file.
    fd = open(file.diskName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(errno, kErrAccessDenied);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    RunError(kErrAccessDenied);
  }
  if (info.st_size / file.recordSize > kMaxRecords) {
    close(fd);
    RunError(kErrRangeCheck);
  }
  file.fd = fd;
  file.position = 0;
  file.writable = (flags & O_ACCMODE) == O_RDWR;
  file.device = info.st_dev;
  file.inode = info.st_ino;
  file.realPath = RealPathOf(file.diskName);
  if (!JournalPresent(file) || DealWithJournal(file, flags)) return true;
  close(file.fd);
  file.fd = -1;
  if (!mayBeBusy) RunError(kErrAccessDenied);
  return false;
}

void SyncDirectoryOf(const std::string& name) {
  CheckInjectedFault(kErrDiskWrite);
  int fd = open(DirectoryPart(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(errno, kErrDiskWrite);
  // Some file systems cannot sync a directory (EINVAL); their renames need no sync.
  bool failed = FlushDirectoryToDisk(fd) != 0 && errno != EINVAL;
  int err = errno;
  close(fd);
  if (failed) Fail(err, kErrDiskWrite);
}

// Gives the new file the hidden name it is renamed from (a nameless file is linked now).
void NameReplacement(RecordFile& file, const std::string& directory) {
  if (!file.tempPath.empty()) return;
  const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  for (int attempt = 0;; ++attempt) {
    const std::string temp = TempPathIn(directory);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      file.tempPath = temp;
      return;
    }
    if (errno != EEXIST || attempt == 8) Fail(errno, kErrAccessDenied);
  }
}

void CommitReplacement(RecordFile& file) {
  CheckInjectedFault(kErrDiskWrite);
  if (FlushFileToDisk(file.fd) != 0) {
    int err = errno;
    close(file.fd);
    file.fd = -1;
    Fail(err, kErrDiskWrite);
  }
  const std::string target = ReplacedFileOf(ResolveName(file.replaceTarget));
  CheckInjectedFault(kErrAccessDenied);
  RequireRegularOrMissing(target);
  // The old file is locked while the new one takes its place, so that no record is being
  // written into it meanwhile; a file that another program holds is not replaced.
  int oldFd = open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (oldFd < 0 && errno != ENOENT) Fail(errno, kErrAccessDenied);
  bool keepHold = false;
  if (oldFd >= 0) {
    struct stat old {};
    if (fstat(oldFd, &old) != 0 || !S_ISREG(old.st_mode)) {
      close(oldFd);
      RunError(kErrAccessDenied);
    }
    const bool held = heldFd >= 0 && old.st_dev == heldDevice && old.st_ino == heldInode;
    if (!LockRecordsOf(oldFd, LockKind::Exclusive) || (!held && HoldTakenElsewhere(oldFd))) {
      close(oldFd);
      if (!file.tempPath.empty()) unlink(file.tempPath.c_str());
      RunError(kErrAccessDenied);
    }
    // This program's hold goes over to the new file before it takes the name.
    keepHold = held && TakeHold(file.fd);
  }
  NameReplacement(file, DirectoryPart(target));
  if (rename(file.tempPath.c_str(), target.c_str()) != 0) {
    const int err = errno;
    if (oldFd >= 0) close(oldFd);
    unlink(file.tempPath.c_str());
    Fail(err, kErrAccessDenied);
  }
  // A journal under this name belonged to the old file.
  if (oldFd >= 0) {
    struct stat link {};
    if (lstat(target.c_str(), &link) == 0 && !S_ISLNK(link.st_mode)) DropJournalOf(target);
  }
  if (keepHold) {
    struct stat info {};
    fstat(file.fd, &info);
    close(heldFd);
    heldFd = dup(file.fd);
    heldDevice = info.st_dev;
    heldInode = info.st_ino;
  }
  if (oldFd >= 0) close(oldFd);
  file.name = file.replaceTarget;
  file.replaceTarget.clear();
  file.tempPath.clear();
  CloseDescriptor(file);
  file.diskName = target;
  SyncDirectoryOf(target);
}

}  // namespace

void AssignRecordFile(RecordFile& file, const std::string& name, int recordSize) {
  file.name = name;
  file.diskName.clear();
  file.recordSize = recordSize;
  file.position = 0;
  file.replaceTarget.clear();
  file.swept = false;
  file.countUnderLock = -1;
}

void CreateRecordFile(RecordFile& file) {
  OpenDescriptor(file, O_RDWR | O_CREAT | O_TRUNC, 0666);
}

void OpenRecordFile(RecordFile& file) {
  OpenDescriptor(file, O_RDWR, 0);
}

void OpenRecordFileForReading(RecordFile& file) {
  OpenDescriptor(file, O_RDONLY, 0);
}

void ReopenRecordFile(RecordFile& file) {
  struct stat now {};
  if (file.fd >= 0 && file.writable && file.replaceTarget.empty() &&
      stat(file.diskName.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == file.device &&
      now.st_ino == file.inode && now.st_size / file.recordSize <= kMaxRecords &&
      !JournalPresent(file)) {
    UnlockRecords(file);
    file.position = 0;
    return;
  }
  CloseRecordFile(file);
  OpenRecordFile(file);
}

bool RecordFileIsOpen(const RecordFile& file) {
  return file.fd >= 0;
}

void SeekRecord(RecordFile& file, int64_t n) {
  RequireOpen(file);
  CheckInjectedFault(kErrDiskRead);
  if (n < 0) RunError(kErrDiskRead);
  file.position = n;
}

// A record is a run of one.
void ReadRecord(RecordFile& file, std::span<uint8_t> record) {
  assert(record.size() == static_cast<size_t>(file.recordSize));
  ReadRecordRun(file, record);
}

void WriteRecord(RecordFile& file, std::span<const uint8_t> record) {
  assert(record.size() == static_cast<size_t>(file.recordSize));
  WriteRecordRun(file, record);
}

int64_t RecordCount(RecordFile& file) {
  RequireOpen(file);
  CheckInjectedFault(kErrDiskRead);
  struct stat info {};
  if (fstat(file.fd, &info) != 0) Fail(errno, kErrDiskRead);
  const int64_t records = info.st_size / file.recordSize;
  if (records > kMaxRecords) RunError(kErrRangeCheck);
  return records;
}

bool AtEndOfRecords(RecordFile& file) {
  return file.position >= RecordCount(file);
}

void CloseRecordFile(RecordFile& file) {
  RequireOpen(file);
  if (!file.replaceTarget.empty()) {
    CommitReplacement(file);
    return;
  }
  CloseDescriptor(file);
}

void EraseFile(const std::string& name) {
  std::string existing = FindExistingName(name);
  CheckInjectedFault(kErrAccessDenied);
  if (existing.empty()) RunError(kErrFileNotFound);
  if (unlink(existing.c_str()) != 0) Fail(errno, kErrAccessDenied);
}

void RenameFile(const std::string& from, const std::string& to) {
  std::string source = FindExistingName(from);
  std::string existingTarget = FindExistingName(to);
  CheckInjectedFault(kErrAccessDenied);
  if (source.empty()) RunError(kErrFileNotFound);
  // Renaming a file to its own name in another letter case is allowed; onto another file not.
  if (!existingTarget.empty() && existingTarget != source) RunError(kErrAccessDenied);
  if (rename(source.c_str(), to.c_str()) != 0) Fail(errno, kErrAccessDenied);
}

void BeginReplaceFile(RecordFile& file, const std::string& target, int recordSize) {
  const bool exists = !FindExistingName(target).empty();
  const std::string replaced = ReplacedFileOf(ResolveName(target));
  mode_t mode = 0666;
  if (exists) {
    CheckInjectedFault(kErrAccessDenied);
    mode = RequireReplaceableFile(replaced);
  }
  AssignRecordFile(file, target, recordSize);
  // Beside the file that is replaced, which a link may place in another directory.
  const std::string directory = DirectoryPart(replaced);
  SweepLeftovers(directory);
  CheckInjectedFault(kErrAccessDenied);
  // Nameless until complete where the system allows, so that a kill leaves nothing behind.
  int fd = -1;
  if (access("/proc/self/fd", X_OK) == 0) {
    fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  }
  std::string temp;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = TempPathIn(directory);
    fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && (errno != EEXIST || attempt == 8)) Fail(errno, kErrAccessDenied);
  }
  MarkInUse(fd);  // until it is closed: no sweep in any program takes it for a leftover
  file.fd = fd;
  file.position = 0;
  file.tempPath = temp;
  file.diskName = temp;
  file.replaceTarget = target;
}

void RequireReplaceable(const std::string& target) {
  const std::string replaced = ReplacedFileOf(ResolveName(target));
  if (!FindExistingName(target).empty()) RequireReplaceableFile(replaced);
  if (faccessat(AT_FDCWD, DirectoryPart(replaced).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    Fail(errno, kErrAccessDenied);
}

void WriteRecordSafely(RecordFile& file, std::span<const uint8_t> record) {
  RequireOpen(file);
  assert(record.size() == static_cast<size_t>(file.recordSize));
  const bool ownLock = !file.locked;
  if (ownLock && !LockRecordsForWriting(file)) RunError(kErrAccessDenied);
  // A caller that checked the name under this lock (SavePuzzle) has followed it already and
  // counted the records then; the check is used once.
  int64_t records = file.countUnderLock;
  if (records < 0) {
    if (FollowReplacedFile(file) == FileAtPath::Missing) RunError(kErrFileNotFound);
    records = file.countUnderLock >= 0 ? file.countUnderLock : RecordCount(file);
  }
  file.countUnderLock = -1;
  if (!file.swept) SweepLeftovers(DirectoryPart(file.realPath));
  file.swept = true;
  if (file.position >= records || !WriteThroughJournal(file, record)) {
    // After the last record, or with no journal to be had: in place, flushed.
    WriteRecord(file, record);
    int err = 0;
    if (FileFaultDue(err)) Fail(err, kErrDiskWrite);
    if (FlushFileDataToDisk(file.fd) != 0) Fail(errno, kErrDiskWrite);
  } else {
    ++file.position;
  }
  if (ownLock) UnlockRecords(file);
}

void AbandonReplacement(RecordFile& file) {
  RequireOpen(file);
  close(file.fd);
  file.fd = -1;
  file.locked = false;
  file.readLocked = false;
  if (!file.tempPath.empty()) unlink(file.tempPath.c_str());
  file.tempPath.clear();
  file.replaceTarget.clear();
}

bool LockRecordsForWriting(RecordFile& file) {
  RequireOpen(file);
  if (file.locked) return true;
  file.locked = LockRecordsOf(file.fd, LockKind::Exclusive);
  return file.locked;
}

void UnlockRecords(RecordFile& file) {
  if (file.fd >= 0 && (file.locked || file.readLocked)) UnlockRecordsOf(file.fd);
  file.locked = false;
  file.readLocked = false;
  file.countUnderLock = -1;
}

FileAtPath FollowReplacedFile(RecordFile& file) {
  RequireOpen(file);
  for (int attempt = 0;; ++attempt) {
    struct stat now {};
    if (stat(file.diskName.c_str(), &now) != 0) {
      if (FindExistingName(file.name).empty()) return FileAtPath::Missing;
    } else if (now.st_dev == file.device && now.st_ino == file.inode) {
      const int64_t records = now.st_size / file.recordSize;
      if (file.locked && records <= kMaxRecords) file.countUnderLock = records;
      return attempt == 0 ? FileAtPath::Same : FileAtPath::Reopened;
    }
    // Replaced: the file that is there now, locked as the old one was, at the same record.
    const int64_t position = file.position;
    const bool wasLocked = file.locked;
    UnlockRecords(file);
    OpenDescriptor(file, O_RDWR, 0);
    file.position = position;
    if (wasLocked && !LockRecordsForWriting(file)) RunError(kErrAccessDenied);
    if (attempt == 8) return FileAtPath::Reopened;
  }
}

bool HoldFileForProgram(const std::string& name) {
  ReleaseHeldFile();
  const std::string existing = ResolveName(name);
  RequireRegularOrMissing(existing);
  int fd = open(existing.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) Fail(errno, kErrAccessDenied);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !TakeHold(fd)) {
    close(fd);
    return false;
  }
  heldFd = fd;
  heldDevice = info.st_dev;
  heldInode = info.st_ino;
  return true;
}

void ReleaseHeldFile() {
  if (heldFd >= 0) close(heldFd);
  heldFd = -1;
}

bool OpenRecordFileUnlessBusy(RecordFile& file) {
  return OpenDescriptor(file, O_RDWR, 0, true);
}

bool OpenRecordFileForReadingUnlessBusy(RecordFile& file) {
  return OpenDescriptor(file, O_RDONLY, 0, true);
}

bool LockRecordsForReading(RecordFile& file) {
  RequireOpen(file);
  if (file.locked || file.readLocked) return true;
  file.readLocked = LockRecordsOf(file.fd, LockKind::Shared);
  return file.readLocked;
}

bool FileFreeForReplacing(const std::string& name) {
  const std::string existing = FindExistingName(name);
  if (existing.empty()) return true;
  // Anything but a regular file, and a file that cannot be opened for writing, is for the
  // replacement itself to refuse; a device is never opened here.
  struct stat info {};
  if (stat(existing.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  const int fd = open(existing.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  bool free = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
  if (!free) {
    const bool ours = heldFd >= 0 && info.st_dev == heldDevice && info.st_ino == heldInode;
    free = (ours || !HoldTakenElsewhere(fd)) && LockRecordsOf(fd, LockKind::Exclusive);
  }
  close(fd);  // and with it the lock
  return free;
}
