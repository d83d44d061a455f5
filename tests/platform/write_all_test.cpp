// The write-all loop, at the file position and at an offset: every byte in its place after the
// short writes that a file size limit forces, and on failure the bytes written so far and the
// errno of the write that failed.
#include "platform/base/write_all.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "test_support/scratch_dir.h"

namespace {

class WriteAllTest : public ScratchDirTest {
 protected:
  void TearDown() override {
    if (limited) setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    ScratchDirTest::TearDown();
  }
  // The file may grow to `bytes` at most: a write across it is cut short, the next one fails
  // with EFBIG.
  void LimitFileSize(rlim_t bytes) {
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    limited = true;
  }
  rlimit saved{};
  bool limited = false;
};

Bytes Pattern(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return bytes;
}

TEST_F(WriteAllTest, EveryByteLandsInItsPlaceOrTheFailureSaysHowFarItGot) {
  struct Case {
    const char* what;
    bool positional;  // WriteAllAt at `offset`, else WriteAll after seeking there
    off_t offset;
    size_t length;
    rlim_t sizeLimit;  // 0: none
    bool whole;
    size_t written;  // bytes in place when it fails
  };
  for (const Case& c : std::vector<Case>{
           {"all at the position", false, 0, 3000, 0, true, 3000},
           {"all at an offset", true, 500, 3000, 0, true, 3000},
           {"cut short, then failing, at the position", false, 100, 400, 300, false, 200},
           {"cut short, then failing, at an offset", true, 100, 400, 300, false, 200},
           {"failing at once at an offset", true, 300, 50, 300, false, 0},
       }) {
    SCOPED_TRACE(c.what);
    const Bytes bytes = Pattern(c.length);
    const int fd = open("out", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    if (!c.positional) {
      ASSERT_EQ(lseek(fd, c.offset, SEEK_SET), c.offset);
    }
    if (c.sizeLimit != 0) LimitFileSize(c.sizeLimit);
    int err = 0;
    size_t done = 12345;
    const bool ok = c.positional ? WriteAllAt(fd, bytes.data(), bytes.size(), c.offset, err, done)
                                 : WriteAll(fd, bytes.data(), bytes.size(), err);
    if (limited) {
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
      limited = false;
    }
    EXPECT_EQ(ok, c.whole);
    if (!c.whole) {
      EXPECT_EQ(err, EFBIG);
    }
    if (c.positional) {
      EXPECT_EQ(done, c.written);
      EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);  // the file position is left alone
    }
    close(fd);
    const Bytes file = ReadBytes("out");
    if (c.written == 0) {
      EXPECT_TRUE(file.empty());
      continue;
    }
    ASSERT_EQ(file.size(), static_cast<size_t>(c.offset) + c.written);
    EXPECT_EQ(Bytes(file.begin() + c.offset, file.end()),
              Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.written)));
  }
}

}  // namespace
