// The journal's write, play-back and removal. Every step is checked at once and counted for the
// test fault switch; the order of the steps is what keeps a record whole across a kill or a
// power failure: the journal (and, when it was just made, its name, with the directory) is
// flushed before the record is touched, and marked spent only after the record is flushed. A
// writer keeps its journal open and marked in use (a shared flock, file_locks.h) until it lets go
// of the file, so that no other program drops it meanwhile; every journal write happens under the
// file's exclusive lock, which is why programs of one user can share one journal.
#include "platform/files/record_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/crc32.h"
#include "platform/base/write_all.h"
#include "platform/files/file_fail.h"
#include "platform/files/file_faults.h"
#include "platform/files/file_locks.h"
#include "platform/files/hidden_names.h"
#include "platform/run_error.h"

namespace {

constexpr char kMagic[8] = {'G', 'L', 'Y', 'P', 'H', 'O', 'J', '2'};
constexpr char kOldMagic[8] = {'G', 'L', 'Y', 'P', 'H', 'O', 'J', '1'};
constexpr size_t kHeaderSize = 48;
constexpr size_t kOldHeaderSize = 32;
constexpr size_t kChecksumSize = 4;
constexpr size_t kSpentAt = 8;
constexpr size_t kCheckedFrom = 16;  // the checksum covers the rest, from the sequence number on
constexpr uint8_t kSpent[4] = {1, 0, 0, 0};

// Closes a descriptor when it goes out of scope, a failure's way out included, so that no
// journal stays open (and marked in use) after the write that made it has ended.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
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
  return Crc32(bytes, size);
}

size_t JournalSize(const RecordFile& file) {
  return kHeaderSize + static_cast<size_t>(file.recordSize) + kChecksumSize;
}

size_t OldJournalSize(const RecordFile& file) {
  return kOldHeaderSize + static_cast<size_t>(file.recordSize) + kChecksumSize;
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

// The journal this program keeps for a data file, open and marked in use.
struct KeptJournal {
  std::string dataPath;  // the data file's realPath
  std::string name;
  int fd = -1;
  uint64_t device = 0;
  uint64_t inode = 0;
};

std::vector<KeptJournal> keptJournals;

// The kept journal of the open file, when this program has one and it still has its name.
KeptJournal* KeptJournalOf(const RecordFile& file) {
  for (size_t i = 0; i < keptJournals.size(); ++i) {
    KeptJournal& kept = keptJournals[i];
    if (kept.dataPath != file.realPath) continue;
    struct stat info {};
    if (lstat(kept.name.c_str(), &info) == 0 && info.st_dev == kept.device &&
        info.st_ino == kept.inode)
      return &kept;
    // Removed or replaced under its name: no longer a journal anyone plays back.
    close(kept.fd);
    keptJournals.erase(keptJournals.begin() + static_cast<long>(i));
    return nullptr;
  }
  return nullptr;
}

// What one journal name holds, as far as play-back is concerned.
struct FoundJournal {
  std::string name;
  Descriptor fd{-1};   // open for this look only; the kept journal stays open in keptJournals
  int at = -1;         // the open journal: fd's, or the kept one's
  bool kept = false;   // the one this program keeps
  bool dead = false;   // no live program keeps it: it is removed once dealt with
  bool valid = false;  // whole, of this file, of its record size and for a record inside it
  bool spent = false;
  uint64_t sequence = 0;  // 0 for an earlier release's journal
  uint64_t number = 0;
  std::vector<uint8_t> record;
};

// Reads and judges the journal `journal` of the open file, whose status is `data` (through
// `keptFd` when it is the one this program keeps); nothing when it is not ours to read. Only a
// journal made by the file's owner or by this user is read: anyone else who may make files in
// the directory could otherwise put records into a file they may not write.
bool ReadJournalAt(const RecordFile& file, const struct stat& data, const std::string& journal,
                   int keptFd, FoundJournal& found) {
  struct stat info {};
  Descriptor opened(keptFd >= 0 ? -1 : OpenOurJournal(journal, data.st_uid, info));
  const int fd = keptFd >= 0 ? keptFd : opened.get();
  if (fd < 0 || (keptFd >= 0 && fstat(fd, &info) != 0)) return false;
  found.name = journal;
  found.kept = keptFd >= 0;
  found.dead = !found.kept && TakeInUseMark(fd) != InUseMark::HeldElsewhere;
  const bool current = info.st_size == static_cast<off_t>(JournalSize(file));
  const bool old = info.st_size == static_cast<off_t>(OldJournalSize(file));
  std::vector<uint8_t> bytes(current ? JournalSize(file) : OldJournalSize(file));
  size_t at = 0;  // where the fields after the magic start
  size_t recordAt = 0;
  size_t checkedFrom = 0;
  bool whole = (current || old) && GetAll(fd, bytes);
  if (whole && current && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0) {
    found.spent = GetLittle(&bytes[kSpentAt], 4) != 0;
    found.sequence = GetLittle(&bytes[16], 8);
    at = 24;
    recordAt = kHeaderSize;
    checkedFrom = kCheckedFrom;
  } else if (whole && old && std::memcmp(bytes.data(), kOldMagic, sizeof kOldMagic) == 0) {
    at = 8;
    recordAt = kOldHeaderSize;
  } else {
    whole = false;
  }
  whole = whole && GetLittle(&bytes[bytes.size() - kChecksumSize], 4) ==
                       Checksum(&bytes[checkedFrom], bytes.size() - kChecksumSize - checkedFrom);
  // A rewrite never makes a file longer: a record number past its end is not one of ours.
  found.number = whole ? GetLittle(&bytes[at + 20], 4) : 0;
  found.valid = whole && GetLittle(&bytes[at + 16], 4) == static_cast<uint64_t>(file.recordSize) &&
                GetLittle(&bytes[at], 8) == file.device &&
                GetLittle(&bytes[at + 8], 8) == file.inode &&
                found.number < static_cast<uint64_t>(data.st_size / file.recordSize);
  if (found.valid) {
    found.record.assign(bytes.begin() + static_cast<long>(recordAt),
                        bytes.begin() + static_cast<long>(recordAt) + file.recordSize);
  }
  found.fd = std::move(opened);
  found.at = fd;
  return true;
}

// Marks a played journal spent. The look's own descriptor is read-only (journal.fd), so the
// mark goes through one opened for writing, when it is still the same journal.
void MarkSpent(const FoundJournal& journal) {
  if (journal.kept) {
    PutAll(journal.at, kSpent, sizeof kSpent, kSpentAt, false);
    return;
  }
  const Descriptor fd(open(journal.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat looked {};
  struct stat opened {};
  if (fd.get() >= 0 && fstat(journal.at, &looked) == 0 && fstat(fd.get(), &opened) == 0 &&
      looked.st_dev == opened.st_dev && looked.st_ino == opened.st_ino) {
    PutAll(fd.get(), kSpent, sizeof kSpent, kSpentAt, false);
  }
}

// The names the open file's journals may have: the first, then the second names of this user
// and of the file's owner (whose id is in `data`, the open file's status).
std::vector<std::string> JournalNamesOf(const RecordFile& file, const struct stat& data) {
  const uid_t user = geteuid();
  std::vector<std::string> names = {JournalPathFor(file.realPath),
                                    UserJournalPathFor(file.realPath, user)};
  if (data.st_uid != user) names.push_back(UserJournalPathFor(file.realPath, data.st_uid));
  return names;
}

// Plays back the newest whole journal of the open file unless it is spent (only the newest: an
// older one may hold a record that a later write replaced), then removes every journal that no
// live program keeps. `own` is this program's kept journal of the file (KeptJournalOf), if any.
// The sequence number of the newest whole journal, this program's own included, or 0. The
// caller holds the exclusive lock, so no journal is being written meanwhile.
uint64_t SettleJournals(RecordFile& file, const KeptJournal* own) {
  struct stat data {};
  if (fstat(file.fd, &data) != 0) return 0;
  std::vector<FoundJournal> found;
  for (const std::string& name : JournalNamesOf(file, data)) {
    FoundJournal journal;
    const int keptFd = own != nullptr && name == own->name ? own->fd : -1;
    if (ReadJournalAt(file, data, name, keptFd, journal)) found.push_back(std::move(journal));
  }
  uint64_t newest = 0;
  for (const FoundJournal& journal : found) {
    if (journal.valid) newest = std::max(newest, journal.sequence);
  }
  // Journals of an earlier release all have 0; each is played, as that release did.
  for (const FoundJournal& journal : found) {
    if (!journal.valid || journal.spent || journal.sequence != newest) continue;
    const off_t offset = static_cast<off_t>(journal.number) * static_cast<off_t>(file.recordSize);
    int err = 0;
    if (FileFaultDue(err)) Fail(err, kErrDiskWrite);
    if (int failure = PutAll(file.fd, journal.record.data(), journal.record.size(), offset, false))
      Fail(failure, kErrDiskWrite);
    if (FlushFileDataToDisk(file.fd) != 0) Fail(errno, kErrDiskWrite);
    // One that a live program keeps (a program sharing it died in its write) stays, spent.
    if (!journal.dead && journal.sequence > 0) MarkSpent(journal);
  }
  for (const FoundJournal& journal : found) {
    if (journal.dead) unlink(journal.name.c_str());
  }
  return newest;
}

// Opens the journal `journal` for this program to keep: made anew (`made`), or one of this
// user's that another program keeps for the same file; marked in use, shared. -1 with the errno
// in `err` when it cannot be had. A program letting go of a journal may remove it in the moment
// before it is marked: it is then opened or made anew, so that no kept journal is without its
// name.
int OpenKeptJournal(const RecordFile& file, const std::string& journal, int& err, bool& made) {
  for (int attempt = 0;; ++attempt) {
    made = true;
    int fd = open(journal.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    err = errno;
    if (fd < 0 && err == EEXIST) {
      made = false;
      fd = open(journal.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      struct stat info {};
      uint8_t magic[sizeof kMagic] = {};
      const bool shareable =
          fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
          info.st_size == static_cast<off_t>(JournalSize(file)) &&
          pread(fd, magic, sizeof magic, 0) == static_cast<ssize_t>(sizeof magic) &&
          std::memcmp(magic, kMagic, sizeof kMagic) == 0;
      if (!shareable) {
        if (fd >= 0) close(fd);
        err = EEXIST;  // taken by something that is not a journal of ours to share
        return -1;
      }
    }
    if (fd < 0) return -1;
    if (!ShareInUseMark(fd)) {
      close(fd);
      if (made) unlink(journal.c_str());
      err = EEXIST;
      return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_nlink > 0 || attempt == 8) return fd;
    close(fd);
  }
}

// Removes the journal `journal` unless it is not a regular file or a live program keeps it.
void DropJournalAt(const std::string& journal) {
  struct stat info {};
  if (lstat(journal.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const Descriptor fd(open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() >= 0 && TakeInUseMark(fd.get()) == InUseMark::HeldElsewhere) return;
  unlink(journal.c_str());
}

}  // namespace

bool WriteThroughJournal(RecordFile& file, std::span<const uint8_t> record) {
  int err = 0;
  if (FileFaultDue(err)) Fail(err, kErrDiskWrite);
  // A journal that a program left when it died is played back first when it is the newest.
  KeptJournal* kept = KeptJournalOf(file);
  const uint64_t newest = SettleJournals(file, kept);

  bool made = false;
  if (kept == nullptr) {
    int fd = -1;
    int openErr = 0;
    std::string journal;
    for (const std::string& name :
         {JournalPathFor(file.realPath), UserJournalPathFor(file.realPath, geteuid())}) {
      fd = OpenKeptJournal(file, name, openErr, made);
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
    struct stat info {};
    fstat(fd, &info);
    keptJournals.push_back({file.realPath, journal, fd, info.st_dev, info.st_ino});
    kept = &keptJournals.back();
  }

  std::vector<uint8_t> bytes(kHeaderSize + record.size() + kChecksumSize);
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  PutLittle(&bytes[16], newest + 1, 8);
  PutLittle(&bytes[24], file.device, 8);
  PutLittle(&bytes[32], file.inode, 8);
  PutLittle(&bytes[40], static_cast<uint64_t>(record.size()), 4);
  PutLittle(&bytes[44], static_cast<uint64_t>(file.position), 4);
  std::memcpy(&bytes[kHeaderSize], record.data(), record.size());
  PutLittle(&bytes[kHeaderSize + record.size()],
            Checksum(&bytes[kCheckedFrom], kHeaderSize + record.size() - kCheckedFrom), 4);

  // A journal made just now and never written whole is removed with the failure; a kept one is
  // torn or still holds its spent record, which no play-back writes.
  const std::string journal = kept->name;
  auto abandon = [&](int failure) {
    if (made) unlink(journal.c_str());
    Fail(failure, kErrDiskWrite);
  };
  const int fd = kept->fd;
  const bool fault = FileFaultDue(err);
  if (fault && !FileFaultIsTorn()) abandon(err);
  if (int failure = PutAll(fd, bytes.data(), bytes.size(), 0, fault)) abandon(failure);
  if (fault) abandon(err);
  if (FileFaultDue(err)) abandon(err);
  if (FlushFileDataToDisk(fd) != 0) abandon(errno);
  // A new journal's name is flushed with its directory too: journaling file systems commit it
  // with the file anyway, but others (ext2, FAT on a removable stick) need it said. Later writes
  // overwrite the journal in place, which changes no name and no size.
  if (made) {
    if (FileFaultDue(err)) abandon(err);
    SyncDirectory(journal);
  }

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
  if (int failure = PutAll(fd, kSpent, sizeof kSpent, kSpentAt, false))
    Fail(failure, kErrDiskWrite);
  return true;
}

bool JournalPresent(const RecordFile& file) {
  const KeptJournal* own = KeptJournalOf(file);
  struct stat data {};
  data.st_uid = geteuid();  // should the status fail: this user's names
  fstat(file.fd, &data);
  struct stat info {};
  for (const std::string& name : JournalNamesOf(file, data)) {
    if (own != nullptr && name == own->name) continue;
    if (lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return true;
  }
  return false;
}

void ReplayJournal(RecordFile& file) {
  SettleJournals(file, KeptJournalOf(file));
}

void DropJournalOf(const std::string& path) {
  DropJournalAt(JournalPathFor(path));
  DropJournalAt(UserJournalPathFor(path, geteuid()));
  struct stat data {};
  if (stat(path.c_str(), &data) == 0 && data.st_uid != geteuid()) {
    DropJournalAt(UserJournalPathFor(path, data.st_uid));
  }
}

// The exclusive mark is had only when no other program keeps the journal; the name is removed
// only while it is still this journal's.
void ReleaseKeptJournals() {
  for (const KeptJournal& kept : keptJournals) {
    struct stat info {};
    if (TakeInUseMark(kept.fd) != InUseMark::HeldElsewhere &&
        lstat(kept.name.c_str(), &info) == 0 && info.st_dev == kept.device &&
        info.st_ino == kept.inode)
      unlink(kept.name.c_str());
    close(kept.fd);
  }
  keptJournals.clear();
}

void AbandonKeptJournals() {
  for (const KeptJournal& kept : keptJournals) close(kept.fd);
  keptJournals.clear();
}
