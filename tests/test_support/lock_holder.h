// A stand-in for another program that keeps a file's records locked (a player stopped while it
// saves, a reader that hangs): a child process takes the open file description lock that the
// programs take (fcntl F_OFD_SETLK on the records, from byte 0 to the editor's hold byte) and
// keeps it for a fixed time or until the object goes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

class LockHolder {
 public:
  // `exclusive`: the lock of a writer; otherwise a reader's shared one.
  LockHolder(const std::string& path, bool exclusive, int holdMs = 8000) {
    int ready[2];
    if (pipe(ready) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
      struct flock lock {};
      lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
      lock.l_whence = SEEK_SET;
      lock.l_start = 0;
      lock.l_len = off_t{1} << 62;
      const char answer = fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      timespec pause{holdMs / 1000, (holdMs % 1000) * 1000000L};
      while (nanosleep(&pause, &pause) != 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    char answer = 0;
    if (read(ready[0], &answer, 1) != 1 || answer != 'y') ADD_FAILURE() << "no lock on " << path;
    close(ready[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Lets go at once, as the other program ending does.
  void Release() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};
