// The journal's write, play-back and removal. Every step is checked at once and counted for the
// test fault switch; the order of the steps is what keeps a record whole across a kill or a
// power failure: the journal (and its name, with the directory) is flushed before the record is
// touched, and removed only after the record is flushed.
#include "platform/record_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_faults.h"
#include "platform/hidden_names.h"
#include "platform/run_error.h"
#include "platform/run_error_codes.h"

namespace {

constexpr char kMagic[8] = {'G', 'L', 'Y', 'P', 'H', 'O', 'J', '1'};
constexpr size_t kHeaderSize = 32;
constexpr size_t kChecksumSize = 4;

[[noreturn]] void Fail(int err, int fallback) {
  RunError(RunErrorCodeFor(err, fallback));
}

void PutLittle(uint8_t* at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLittle(const uint8_t* at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

uint32_t Checksum(const uint8_t* bytes, size_t size) {
  return static_cast<uint32_t>(crc32(0L, bytes, static_cast<uInt>(size)));
}

// Writes all of `bytes` at `offset` (half of them for a torn injected fault); 0 or the errno.
int PutAll(int fd, const uint8_t* bytes, size_t size, off_t offset, bool torn) {
  const size_t limit = torn ? size / 2 : size;
  size_t done = 0;
  while (done < limit) {
    ssize_t put = pwrite(fd, bytes + done, limit - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(put);
  }
  return 0;
}

void SyncDirectory(const std::string& path) {
  int fd = open(DirectoryPart(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(errno, kErrDiskWrite);
  // Some file systems cannot sync a directory (EINVAL); their names need no sync.
  const bool failed = FlushDirectoryToDisk(fd) != 0 && errno != EINVAL;
  const int err = errno;
  close(fd);
  if (failed) Fail(err, kErrDiskWrite);
}

// Reads the whole journal `fd`; empty when it is not a regular file of a sane size.
std::vector<uint8_t> ReadJournal(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > (1 << 20)) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {};
    done += static_cast<size_t>(got);
  }
  return bytes;
}

}  // namespace

bool WriteThroughJournal(RecordFile& file, std::span<const uint8_t> record) {
  const std::string journal = JournalPathFor(file.realPath);
  std::vector<uint8_t> bytes(kHeaderSize + record.size() + kChecksumSize);
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  PutLittle(&bytes[8], file.device, 8);
  PutLittle(&bytes[16], file.inode, 8);
  PutLittle(&bytes[24], static_cast<uint64_t>(record.size()), 4);
  PutLittle(&bytes[28], static_cast<uint64_t>(file.position), 4);
  std::memcpy(&bytes[kHeaderSize], record.data(), record.size());
  PutLittle(&bytes[kHeaderSize + record.size()],
            Checksum(bytes.data(), kHeaderSize + record.size()), 4);

  int err = 0;
  if (FileFaultDue(err)) Fail(err, kErrDiskWrite);
  int fd = open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    // A journal that the open did not find (made since by a program that then died): play it
    // back first, then make this one.
    ReplayJournal(file);
    fd = open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM || errno == EEXIST || errno == EROFS) return false;
    Fail(errno, kErrDiskWrite);
  }
  auto abandon = [&](int failure) {
    close(fd);
    unlink(journal.c_str());
    Fail(failure, kErrDiskWrite);
  };
  const bool fault = FileFaultDue(err);
  if (fault && !FileFaultIsTorn()) abandon(err);
  if (int failure = PutAll(fd, bytes.data(), bytes.size(), 0, fault)) abandon(failure);
  if (fault) abandon(err);
  if (FileFaultDue(err)) abandon(err);
  if (FlushFileDataToDisk(fd) != 0) abandon(errno);
  if (close(fd) != 0) {
    fd = -1;
    unlink(journal.c_str());
    Fail(errno, kErrDiskWrite);
  }
  fd = -1;
  // The journal's name is flushed with its directory too: journaling file systems commit it with
  // the file anyway, but others (ext2, FAT on a removable stick) need it said.
  if (FileFaultDue(err)) {
    unlink(journal.c_str());
    Fail(err, kErrDiskWrite);
  }
  SyncDirectory(journal);

  // From here on the journal holds the new record: a failure leaves it for the next open to
  // play back, so the record is whole again before anyone reads it.
  const off_t offset = static_cast<off_t>(file.position) * static_cast<off_t>(record.size());
  const bool tornWrite = FileFaultDue(err);
  if (tornWrite && !FileFaultIsTorn()) Fail(err, kErrDiskWrite);
  if (int failure = PutAll(file.fd, record.data(), record.size(), offset, tornWrite))
    Fail(failure, kErrDiskWrite);
  if (tornWrite) Fail(err, kErrDiskWrite);
  if (FileFaultDue(err)) Fail(err, kErrDiskWrite);
  if (FlushFileDataToDisk(file.fd) != 0) Fail(errno, kErrDiskWrite);
  if (FileFaultDue(err)) Fail(err, kErrDiskWrite);
  if (unlink(journal.c_str()) != 0 && errno != ENOENT) Fail(errno, kErrDiskWrite);
  return true;
}

bool JournalPresent(const RecordFile& file) {
  struct stat info {};
  return lstat(JournalPathFor(file.realPath).c_str(), &info) == 0;
}

void ReplayJournal(RecordFile& file) {
  const std::string journal = JournalPathFor(file.realPath);
  int fd = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat owner {};
  struct stat data {};
  fstat(fd, &owner);
  fstat(file.fd, &data);
  const std::vector<uint8_t> bytes = ReadJournal(fd);
  close(fd);
  // Only a journal made by the file's owner or by this user is played back: anyone else who may
  // make files in the directory could otherwise put records into a file they may not write.
  if (owner.st_uid != data.st_uid && owner.st_uid != geteuid()) return;

  bool whole = bytes.size() >= kHeaderSize + kChecksumSize &&
               std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
  size_t size = 0;
  if (whole) {
    size = static_cast<size_t>(GetLittle(&bytes[24], 4));
    whole = bytes.size() == kHeaderSize + size + kChecksumSize &&
            GetLittle(&bytes[kHeaderSize + size], 4) == Checksum(bytes.data(), kHeaderSize + size);
  }
  const bool ours =
      whole && GetLittle(&bytes[8], 8) == file.device && GetLittle(&bytes[16], 8) == file.inode;
  if (ours) {
    const off_t offset = static_cast<off_t>(GetLittle(&bytes[28], 4)) * static_cast<off_t>(size);
    int err = 0;
    if (FileFaultDue(err)) Fail(err, kErrDiskWrite);
    if (int failure = PutAll(file.fd, &bytes[kHeaderSize], size, offset, false))
      Fail(failure, kErrDiskWrite);
    if (FlushFileDataToDisk(file.fd) != 0) Fail(errno, kErrDiskWrite);
  }
  unlink(journal.c_str());
}

void DropJournalOf(const std::string& path) {
  unlink(JournalPathFor(path).c_str());
}
