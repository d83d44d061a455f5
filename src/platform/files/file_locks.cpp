// Open file description locks on two ranges of a file: its records [0, kHoldByte) and the hold
// byte at kHoldByte. Neither range is ever written; locks past the end of a file are allowed.
// The in-use mark of hidden files is a flock, which does not meet those locks.
#include "platform/files/file_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr off_t kHoldByte = off_t{1} << 62;

struct flock RangeLock(short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

bool TrySet(int fd, struct flock lock) {
  for (;;) {
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void SleepMs(int ms) {
  timespec pause{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace

// The wait is a few tries a second at most: a lock is held for one record's write, or for the
// moment a rebuilt file takes the old one's place, so the first retries come quickly.
bool LockRecordsOf(int fd, LockKind kind) {
  const struct flock lock = RangeLock(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, 0, kHoldByte);
  int waited = 0;
  int step = 1;
  for (;;) {
    if (TrySet(fd, lock)) return true;
    if (errno != EAGAIN && errno != EACCES) {
      // A file system without locks: nothing to share it with safely, nothing to wait for.
      return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP;
    }
    if (waited >= kLockWaitMs) return false;
    SleepMs(step);
    waited += step;
    step = std::min(step * 2, 100);
  }
}

void UnlockRecordsOf(int fd) {
  TrySet(fd, RangeLock(F_UNLCK, 0, kHoldByte));
}

bool HoldTakenElsewhere(int fd) {
  struct flock lock = RangeLock(F_WRLCK, kHoldByte, 1);
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

bool TakeHold(int fd) {
  if (TrySet(fd, RangeLock(F_WRLCK, kHoldByte, 1))) return true;
  return errno != EAGAIN && errno != EACCES;  // no locks on this file system: nothing to hold
}

namespace {

int TryFlock(int fd, int kind = LOCK_EX) {
  for (;;) {
    if (flock(fd, kind | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

// A sweep or a play-back holds the mark of a file for a few system calls; a file just made has
// nobody else's mark, so the few tries here are the rare case.
void MarkInUse(int fd) {
  int step = 1;
  for (int waited = 0; TryFlock(fd) == EWOULDBLOCK && waited < 1000; waited += step) {
    SleepMs(step);
    step = std::min(step * 2, 100);
  }
}

bool ShareInUseMark(int fd) {
  int step = 1;
  int err = TryFlock(fd, LOCK_SH);
  for (int waited = 0; err == EWOULDBLOCK && waited < 1000; waited += step) {
    SleepMs(step);
    step = std::min(step * 2, 100);
    err = TryFlock(fd, LOCK_SH);
  }
  return err != EWOULDBLOCK;
}

InUseMark TakeInUseMark(int fd) {
  const int err = TryFlock(fd);
  if (err == 0) return InUseMark::Taken;
  return err == EWOULDBLOCK ? InUseMark::HeldElsewhere : InUseMark::Unsupported;
}
