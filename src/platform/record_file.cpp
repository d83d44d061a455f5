// Files of fixed-size records on top of POSIX descriptors. Reads and writes go through
// pread/pwrite at the record's offset, so there is no buffer to flush and positioning is free;
// each operation is checked at once and a failure goes to RunError with the mapped number.
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>

#include "platform/dir_search.h"
#include "platform/file_faults.h"
#include "platform/record_runs.h"
#include "platform/run_error.h"
#include "platform/run_error_codes.h"

namespace {

[[noreturn]] void Fail(int err, int fallback) {
  RunError(RunErrorCodeFor(err, fallback));
}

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

std::string DirectoryOf(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// Closes the descriptor and reports a failure of the close itself.
void CloseDescriptor(RecordFile& file) {
  int fd = file.fd;
  file.fd = -1;
  int err = 0;
  bool injected = FileFaultDue(err);
  if (close(fd) != 0 && !injected) err = errno, injected = true;
  if (injected) Fail(err, kErrDiskWrite);
}

void OpenDescriptor(RecordFile& file, int flags, mode_t mode) {
  if (file.fd >= 0) CloseDescriptor(file);
  file.replaceTarget.clear();
  file.diskName = ResolveName(file.name);
  CheckInjectedFault(kErrAccessDenied);
  int fd;
  do {
    fd = open(file.diskName.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(errno, kErrAccessDenied);
  file.fd = fd;
  file.position = 0;
}

void SyncDirectoryOf(const std::string& name) {
  CheckInjectedFault(kErrDiskWrite);
  int fd = open(DirectoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(errno, kErrDiskWrite);
  // Some file systems cannot sync a directory (EINVAL); their renames need no sync.
  bool failed = FlushDirectoryToDisk(fd) != 0 && errno != EINVAL;
  int err = errno;
  close(fd);
  if (failed) Fail(err, kErrDiskWrite);
}

void CommitReplacement(RecordFile& file) {
  CheckInjectedFault(kErrDiskWrite);
  if (FlushFileToDisk(file.fd) != 0) {
    int err = errno;
    close(file.fd);
    file.fd = -1;
    Fail(err, kErrDiskWrite);
  }
  CloseDescriptor(file);
  std::string target = ResolveName(file.replaceTarget);
  file.name = file.replaceTarget;
  file.replaceTarget.clear();
  CheckInjectedFault(kErrAccessDenied);
  if (rename(file.diskName.c_str(), target.c_str()) != 0) Fail(errno, kErrAccessDenied);
  file.diskName = target;
  SyncDirectoryOf(target);
}

// Writes all of `bytes` at `offset`; 0, or the errno of the failure.
int PutAll(int fd, const uint8_t* bytes, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t put = pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(put);
  }
  return 0;
}

// Copies the first `size` bytes of `from` into `to`; 0, or the errno of the failure. The kernel
// copies (and may share the blocks) where it can; plain reads and writes do it elsewhere.
int CopyContents(int from, int to, off_t size) {
  off_t in = 0;
  off_t out = 0;
  while (in < size) {
    ssize_t moved = copy_file_range(from, &in, to, &out, static_cast<size_t>(size - in), 0);
    if (moved > 0) continue;
    if (moved < 0 && errno == EINTR) continue;
    if (moved == 0) return 0;  // the file was shorter than it said
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
    uint8_t buffer[65536];
    while (in < size) {
      ssize_t got = pread(from, buffer, sizeof buffer, in);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return errno;
      if (got == 0) return 0;
      if (int err = PutAll(to, buffer, static_cast<size_t>(got), out)) return err;
      in += got;
      out += got;
    }
  }
  return 0;
}

}  // namespace

void AssignRecordFile(RecordFile& file, const std::string& name, int recordSize) {
  file.name = name;
  file.diskName.clear();
  file.recordSize = recordSize;
  file.position = 0;
  file.replaceTarget.clear();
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

bool RecordFileIsOpen(const RecordFile& file) {
  return file.fd >= 0;
}

void SeekRecord(RecordFile& file, int32_t n) {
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

int32_t RecordCount(RecordFile& file) {
  RequireOpen(file);
  CheckInjectedFault(kErrDiskRead);
  struct stat info {};
  if (fstat(file.fd, &info) != 0) Fail(errno, kErrDiskRead);
  return static_cast<int32_t>(info.st_size / file.recordSize);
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

void BeginReplaceFile(RecordFile& file, const std::string& target, const std::string& tempName,
                      int recordSize) {
  std::string existingTarget = FindExistingName(target);
  mode_t mode = 0666;
  if (!existingTarget.empty()) {
    CheckInjectedFault(kErrAccessDenied);
    struct stat info {};
    if (stat(existingTarget.c_str(), &info) != 0) Fail(errno, kErrAccessDenied);
    if (faccessat(AT_FDCWD, existingTarget.c_str(), W_OK, AT_EACCESS) != 0)
      Fail(errno, kErrAccessDenied);
    mode = info.st_mode & 07777;
  }
  AssignRecordFile(file, tempName, recordSize);
  OpenDescriptor(file, O_RDWR | O_CREAT | O_TRUNC, mode);
  file.replaceTarget = target;
}

void WriteRecordSafely(RecordFile& file, std::span<const uint8_t> record) {
  RequireOpen(file);
  assert(record.size() == static_cast<size_t>(file.recordSize));
  struct stat info {};
  if (fstat(file.fd, &info) != 0) Fail(errno, kErrDiskWrite);
  const mode_t mode = info.st_mode & 07777;
  // A file that has other names as well (hard links) would lose them to a copy: in place.
  if (info.st_nlink > 1) {
    WriteRecord(file, record);
    return;
  }
  // A symbolic link stays a link: the copy takes the place of the file it leads to.
  std::string target = file.diskName;
  struct stat link {};
  if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      free(real);
    }
  }

  // The new file is made beside the old one, so that the rename stays in one directory. It has
  // no name until it is complete where the system allows (O_TMPFILE, linked through /proc), so
  // that a program killed while writing leaves nothing behind; elsewhere it is written under a
  // hidden name, which the next save reuses.
  const size_t slash = target.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : target.substr(0, std::max<size_t>(slash, 1));
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string temp =
      (slash == std::string::npos ? "" : directory + "/") + "." + base + ".new";
  int err = 0;
  bool anonymous = false;
  int fd = -1;
  if (FileFaultDue(err)) {
    errno = err;
  } else {
    if (access("/proc/self/fd", X_OK) == 0) {
      fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
      anonymous = fd >= 0;
    }
    if (fd < 0) {
      unlink(temp.c_str());
      fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    }
  }
  if (fd < 0) {
    // A directory that may not be written leaves only the file itself to write in place.
    if (errno == EACCES || errno == EPERM) {
      WriteRecord(file, record);
      return;
    }
    Fail(errno, kErrDiskWrite);
  }
  bool named = !anonymous;
  auto abandon = [&](int failure) {
    close(fd);
    if (named) unlink(temp.c_str());
    Fail(failure, kErrDiskWrite);
  };
  const off_t offset = static_cast<off_t>(file.position) * file.recordSize;
  if (FileFaultDue(err)) abandon(err);
  if (fchmod(fd, mode) != 0) abandon(errno);
  // The copy keeps the file's owner where this user may set it (as root); otherwise it belongs
  // to this user, who may write the file anyway.
  if (fchown(fd, info.st_uid, info.st_gid) != 0 && errno != EPERM) abandon(errno);
  if (int failure = CopyContents(file.fd, fd, info.st_size)) abandon(failure);
  if (FileFaultDue(err)) abandon(err);
  if (int failure = PutAll(fd, record.data(), record.size(), offset)) abandon(failure);
  if (FileFaultDue(err)) abandon(err);
  if (FlushFileToDisk(fd) != 0) abandon(errno);
  if (FileFaultDue(err)) abandon(err);
  if (anonymous) {
    unlink(temp.c_str());
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0)
      abandon(errno);
    named = true;
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    // Another user's file in a directory with the sticky bit may be written but not replaced.
    const int failure = errno;
    if (failure != EPERM && failure != EACCES) abandon(failure);
    close(fd);
    unlink(temp.c_str());
    WriteRecord(file, record);
    return;
  }

  // The new file is in place: carry on with it.
  close(file.fd);
  file.fd = fd;
  ++file.position;
  SyncDirectoryOf(target);
}
