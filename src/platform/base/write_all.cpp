// The write-all loop: every byte written, again after an interruption or a short write.
#include "platform/base/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace {

// The loop itself; `put(at, count, done)` writes up to `count` bytes from `at`, the `done`-th
// byte of the whole, as write() does.
template <typename Put>
bool PutEveryByte(const void* bytes, size_t length, int& err, size_t& done, Put put) {
  const char* at = static_cast<const char*>(bytes);
  done = 0;
  while (done < length) {
    ssize_t n = put(at + done, length - done, done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, const void* bytes, size_t length, int& err) {
  size_t done = 0;
  return PutEveryByte(bytes, length, err, done,
                      [fd](const char* at, size_t count, size_t) { return write(fd, at, count); });
}

bool WriteAllAt(int fd, const void* bytes, size_t length, off_t offset, int& err, size_t& done) {
  return PutEveryByte(bytes, length, err, done,
                      [fd, offset](const char* at, size_t count, size_t before) {
                        return pwrite(fd, at, count, offset + static_cast<off_t>(before));
                      });
}
