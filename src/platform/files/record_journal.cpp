// The journal's write, play-back and removal. Every step is checked at once and counted for the
// test fault switch; the order of the steps is what keeps a record whole across a kill or a
// power failure: the journal (and its name, with the directory) is flushed before the record is
// touched, and removed only after the record is flushed. The writer keeps the journal open and
// marked in use (file_locks.h) until it is removed, so that no other program drops it meanwhile.
#include "platform/files/record_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/write_all.h"
#include "platform/files/file_fail.h"
#include "platform/files/file_faults.h"
#include "platform/files/file_locks.h"
#include "platform/files/hidden_names.h"
#include "platform/run_error.h"

namespace {

constexpr char kMagic[8] = {'G', 'L', 'Y', 'P', 'H', 'O', 'J', '1'};
constexpr size_t kHeaderSize = 32;
constexpr size_t kChecksumSize = 4;

// Closes a descriptor when it goes out of scope, a failure's way out included, so that no
// journal stays open (and marked in use) after the write that made it has ended.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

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

size_t JournalSize(const RecordFile& file) {
  return kHeaderSize + static_cast<size_t>(file.recordSize) + kChecksumSize;
}

// Writes all of `bytes` at `offset` (half of them for a torn injected fault); 0 or the errno.
int PutAll(int fd, const uint8_t* bytes, size_t size, off_t offset, bool torn) {
  int err = 0;
  size_t done = 0;
  return WriteAllAt(fd, bytes, torn ? size / 2 : size, offset, err, done) ? 0 : err;
}

// Reads all of `bytes` from the start of `fd`; false when the file ends or fails first.
bool GetAll(int fd, std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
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

// Opens what has the name `journal` when it is a regular file that this user or `owner` made:
// a journal of ours. O_NONBLOCK, so that a FIFO or a device put there never holds the open up,
// and O_NOFOLLOW, so that no link is followed; the type and owner are those of the open file.
// -1 for anything else, which is not ours to read or remove.
int OpenOurJournal(const std::string& journal, uid_t owner, struct stat& info) {
  if (lstat(journal.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  const int fd = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      (info.st_uid != owner && info.st_uid != geteuid())) {
    close(fd);
    return -1;
  }
  return fd;
}

// Plays back the journal `journal` of the open file when it is whole, of this file, of its
// record size and for a record inside it, then removes it; leaves what is not ours or is in use.
// Only a journal made by the file's owner or by this user is read: anyone else who may make
// files in the directory could otherwise put records into a file they may not write.
void ReplayJournalAt(RecordFile& file, const std::string& journal) {
  struct stat data {};
  if (fstat(file.fd, &data) != 0) return;
  struct stat info {};
  const Descriptor fd(OpenOurJournal(journal, data.st_uid, info));
  if (fd.get() < 0) return;
  // A journal that a program still writes is of an earlier file of this name (the writer holds
  // this file's lock otherwise): it is that program's to remove.
  if (TakeInUseMark(fd.get()) == InUseMark::HeldElsewhere) return;

  std::vector<uint8_t> bytes(JournalSize(file));
  const bool whole = info.st_size == static_cast<off_t>(bytes.size()) && GetAll(fd.get(), bytes) &&
                     std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0 &&
                     GetLittle(&bytes[bytes.size() - kChecksumSize], 4) ==
                         Checksum(bytes.data(), bytes.size() - kChecksumSize);
  const uint64_t number = whole ? GetLittle(&bytes[28], 4) : 0;
  // A rewrite never makes a file longer: a record number past its end is not one of ours.
  const bool ours = whole && GetLittle(&bytes[24], 4) == static_cast<uint64_t>(file.recordSize) &&
                    GetLittle(&bytes[8], 8) == file.device &&
                    GetLittle(&bytes[16], 8) == file.inode &&
                    number < static_cast<uint64_t>(data.st_size / file.recordSize);
  if (ours) {
    const off_t offset = static_cast<off_t>(number) * static_cast<off_t>(file.recordSize);
    int err = 0;
    if (FileFaultDue(err)) Fail(err, kErrDiskWrite);
    if (int failure = PutAll(file.fd, &bytes[kHeaderSize], static_cast<size_t>(file.recordSize),
                             offset, false))
      Fail(failure, kErrDiskWrite);
    if (FlushFileDataToDisk(file.fd) != 0) Fail(errno, kErrDiskWrite);
  }
  unlink(journal.c_str());
}

// The names the open file's journals may have: the first, then the second names of this user
// and of the file's owner.
std::vector<std::string> JournalNamesOf(const RecordFile& file) {
  std::vector<std::string> names = {JournalPathFor(file.realPath),
                                    UserJournalPathFor(file.realPath, geteuid())};
  struct stat data {};
  if (fstat(file.fd, &data) == 0 && data.st_uid != geteuid()) {
    names.push_back(UserJournalPathFor(file.realPath, data.st_uid));
  }
  return names;
}

// Makes the journal `journal` and marks it in use; -1 with the errno in `err` when it cannot be
// made. A sweep in another program may remove a journal in the moment before it is marked: it
// is then made anew, so that no journal in use is ever without its name.
int CreateMarkedJournal(const std::string& journal, int& err) {
  for (int attempt = 0;; ++attempt) {
    const int fd =
        open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    err = errno;
    if (fd < 0) return -1;
    MarkInUse(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_nlink > 0 || attempt == 8) return fd;
    close(fd);
  }
}

// Removes the journal `journal` unless it is not a regular file or a live program writes it.
void DropJournalAt(const std::string& journal) {
  struct stat info {};
  if (lstat(journal.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const Descriptor fd(open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() >= 0 && TakeInUseMark(fd.get()) == InUseMark::HeldElsewhere) return;
  unlink(journal.c_str());
}

}  // namespace

bool WriteThroughJournal(RecordFile& file, std::span<const uint8_t> record) {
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
  std::string journal;
  int fd = -1;
  int openErr = 0;
  for (const std::string& name :
       {JournalPathFor(file.realPath), UserJournalPathFor(file.realPath, geteuid())}) {
    fd = CreateMarkedJournal(name, openErr);
    if (fd < 0 && openErr == EEXIST) {
      // A journal that the open did not find (made since by a program that then died): play it
      // back first, then make this one. What is still there is not a journal of ours.
      ReplayJournalAt(file, name);
      fd = CreateMarkedJournal(name, openErr);
    }
    if (fd >= 0) {
      journal = name;
      break;
    }
    if (openErr != EEXIST) break;  // the second name is in the same directory
  }
  if (fd < 0) {
    if (openErr == EACCES || openErr == EPERM || openErr == EEXIST || openErr == EROFS)
      return false;
    Fail(openErr, kErrDiskWrite);
  }
  const Descriptor held(fd);
  auto abandon = [&](int failure) {
    unlink(journal.c_str());
    Fail(failure, kErrDiskWrite);
  };
  const bool fault = FileFaultDue(err);
  if (fault && !FileFaultIsTorn()) abandon(err);
  if (int failure = PutAll(fd, bytes.data(), bytes.size(), 0, fault)) abandon(failure);
  if (fault) abandon(err);
  if (FileFaultDue(err)) abandon(err);
  if (FlushFileDataToDisk(fd) != 0) abandon(errno);
  // The journal's name is flushed with its directory too: journaling file systems commit it with
  // the file anyway, but others (ext2, FAT on a removable stick) need it said.
  if (FileFaultDue(err)) abandon(err);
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
  for (const std::string& name : JournalNamesOf(file)) {
    if (lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return true;
  }
  return false;
}

void ReplayJournal(RecordFile& file) {
  for (const std::string& name : JournalNamesOf(file)) ReplayJournalAt(file, name);
}

void DropJournalOf(const std::string& path) {
  DropJournalAt(JournalPathFor(path));
  DropJournalAt(UserJournalPathFor(path, geteuid()));
  struct stat data {};
  if (stat(path.c_str(), &data) == 0 && data.st_uid != geteuid()) {
    DropJournalAt(UserJournalPathFor(path, data.st_uid));
  }
}
