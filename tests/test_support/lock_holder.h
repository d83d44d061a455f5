// A stand-in for another program that keeps a file's records locked (a player stopped while it
// saves, a reader that hangs): a child process takes the open file description lock that the
// programs take (fcntl F_OFD_SETLK on the records, from byte 0 to the editor's hold byte) and
// keeps it for a fixed time or until the object goes. Or the editor's hold on a file for its
// whole run: the one byte past any record.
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
  enum class Kind { Reader, Writer, Editor };

  // A writer's exclusive lock, a reader's shared one, or an editor's hold.
  LockHolder(const std::string& path, Kind kind, int holdMs = 8000) {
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
      constexpr off_t kHoldByte = off_t{1} << 62;
      lock.l_type = kind == Kind::Reader ? F_RDLCK : F_WRLCK;
      lock.l_whence = SEEK_SET;
      lock.l_start = kind == Kind::Editor ? kHoldByte : 0;
      lock.l_len = kind == Kind::Editor ? 1 : kHoldByte;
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
