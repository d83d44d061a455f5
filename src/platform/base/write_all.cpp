// The write-all loop: every byte written, again after an interruption or a short write.
#include "platform/base/write_all.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, const char* bytes, size_t length, int& err) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      return false;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}
