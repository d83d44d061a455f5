// Files of fixed-size records on top of POSIX descriptors. Reads and writes go through
// pread/pwrite at the record's offset, so there is no buffer to flush and positioning is free;
// each operation is checked at once and a failure goes to RunError with the mapped number.
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

#include "platform/dir_search.h"
#include "platform/file_faults.h"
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
  bool failed = fsync(fd) != 0 && errno != EINVAL;
  int err = errno;
  close(fd);
  if (failed) Fail(err, kErrDiskWrite);
}

void CommitReplacement(RecordFile& file) {
  CheckInjectedFault(kErrDiskWrite);
  if (fsync(file.fd) != 0) {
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

bool RecordFileIsOpen(const RecordFile& file) {
  return file.fd >= 0;
}

void SeekRecord(RecordFile& file, int32_t n) {
  RequireOpen(file);
  CheckInjectedFault(kErrDiskRead);
  if (n < 0) RunError(kErrDiskRead);
  file.position = n;
}

void ReadRecord(RecordFile& file, std::span<uint8_t> record) {
  RequireOpen(file);
  assert(record.size() == static_cast<size_t>(file.recordSize));
  CheckInjectedFault(kErrDiskRead);
  off_t offset = static_cast<off_t>(file.position) * file.recordSize;
  size_t done = 0;
  while (done < record.size()) {
    ssize_t got = pread(file.fd, record.data() + done, record.size() - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, kErrDiskRead);
    if (got == 0) RunError(kErrDiskRead);  // less than a whole record left
    done += static_cast<size_t>(got);
  }
  ++file.position;
}

void WriteRecord(RecordFile& file, std::span<const uint8_t> record) {
  RequireOpen(file);
  assert(record.size() == static_cast<size_t>(file.recordSize));
  CheckInjectedFault(kErrDiskWrite);
  off_t offset = static_cast<off_t>(file.position) * file.recordSize;
  size_t done = 0;
  while (done < record.size()) {
    ssize_t put = pwrite(file.fd, record.data() + done, record.size() - done, offset + done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Fail(errno, kErrDiskWrite);
    if (put == 0) RunError(kErrDiskWrite);
    done += static_cast<size_t>(put);
  }
  ++file.position;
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
