// The sweep of leftovers that a save makes in its folder goes by the in-use mark and the age of
// a hidden file, never by a process id: a temporary file that a live program writes survives,
// even one in another PID namespace (a container sharing the folder) whose process id means
// nothing here, and so does a user's file named like one while it is held; an unmarked one
// survives its first hour and goes after it. A journal goes when its data file is gone and no
// program writes it. A program marks its own temporary file for as long as it writes it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/hidden_names.h"
#include "platform/files/record_file.h"
#include "test_support/scratch_dir.h"

namespace {

class LeftoverSweepTest : public ScratchDirTest {};

constexpr int kSize = 8;

// A process that keeps `path` open under an exclusive flock, as a program writing it does,
// until it is destroyed; in a PID namespace of its own when asked, where it is process 1.
class Holder {
 public:
  Holder(const std::string& path, bool ownNamespace) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Only its own two ends stay open here, so that the release of one holder (the end of
      // its pipe) is never kept back by another holder's copy.
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != ready[1] && fd != release[0]) close(fd);
      }
      if (ownNamespace) {
        if (unshare(CLONE_NEWPID) != 0) _exit(1);
        const pid_t inner = fork();  // the first process of the new namespace
        if (inner != 0) {
          if (inner > 0) waitpid(inner, nullptr, 0);
          _exit(0);
        }
      }
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
      const char state = !held ? 'x' : getpid() == 1 ? 'n' : 'h';
      if (write(ready[1], &state, 1) != 1) _exit(1);
      char ignored;
      while (read(release[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    pollfd wait = {ready[0], POLLIN, 0};
    if (pid_ > 0 && poll(&wait, 1, 10000) == 1 && read(ready[0], &state_, 1) != 1) state_ = 0;
    close(ready[0]);
  }
  ~Holder() {
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  // 'h' holding, 'n' holding as process 1 of its own namespace, else not holding.
  char state() const { return state_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  char state_ = 0;
};

void MakeOlder(const std::string& path, int seconds) {
  const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A process id that no process has any more.
pid_t GoneProcess() {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  return gone;
}

std::string TempName(pid_t pid, const char* random) {
  char name[64];
  std::snprintf(name, sizeof name, ".glypho-%d.%s.tmp", static_cast<int>(pid), random);
  return name;
}

TEST_F(LeftoverSweepTest, ASaveRemovesOnlyLeftoversThatNoProgramHolds) {
  enum Held { None, Here, OtherNamespace };
  struct Case {
    const char* what;
    std::string name;
    bool old;  // last written two hours ago, else a minute ago
    Held held;
    bool survives;
    bool directory = false;
  };
  const pid_t gone = GoneProcess();
  const std::vector<Case> cases = {
      {"a temporary file written in another PID namespace", TempName(gone, "0badf00d"), true,
       OtherNamespace, true},
      {"a user's file named like a temporary file, held", TempName(gone, "0badf00e"), true, Here,
       true},
      {"an unmarked temporary file younger than an hour", TempName(gone, "0badf00f"), false, None,
       true},
      {"an unmarked temporary file older than an hour", TempName(gone, "0badf010"), true, None,
       false},
      {"a directory named like a temporary file", TempName(gone, "0badf011"), true, None, true,
       true},
      {"the journal of a file that is gone", JournalPathFor("GONE.glp"), true, None, false},
      {"the second-name journal of a file that is gone", UserJournalPathFor("GONE2.glp", 1000),
       true, None, false},
      {"the journal of a file that is gone, being written", JournalPathFor("MOVED.glp"), true, Here,
       true},
      {"the journal of a file that is gone, younger than an hour", JournalPathFor("GONE3.glp"),
       false, None, false},
      {"the journal of a file that is there", JournalPathFor("G.glp"), true, None, true},
      {"a user's file of another hidden name", ".glypho-x.tmp", true, None, true},
      {"a user's NAME.TMP", "F.TMP", true, None, true},
  };
  WriteBytes("F", Bytes(2 * kSize, 1));
  WriteBytes("G.glp", Bytes(kSize, 1));
  std::vector<std::unique_ptr<Holder>> holders;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.directory) {
      ASSERT_EQ(mkdir(c.name.c_str(), 0700), 0);
    } else {
      WriteBytes(c.name, Bytes(3, 0));
    }
    MakeOlder(c.name, c.old ? 7200 : 60);
    if (c.held != None) {
      holders.push_back(std::make_unique<Holder>(c.name, c.held == OtherNamespace));
      const char state = holders.back()->state();
      if (c.held == OtherNamespace && state != 'n') {
        GTEST_SKIP() << "no PID namespace could be made here";
      }
      ASSERT_NE(std::string("hn").find(state), std::string::npos) << "the holder did not hold";
    }
  }

  RecordFile file;
  AssignRecordFile(file, "F", kSize);
  OpenRecordFile(file);
  SeekRecord(file, 1);
  WriteRecordSafely(file, Bytes(kSize, 9));
  CloseRecordFile(file);

  EXPECT_EQ(ReadBytes("F"), (Bytes{1, 1, 1, 1, 1, 1, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9}));
  for (const Case& c : cases) {
    EXPECT_EQ(Exists(c.name), c.survives) << c.what;
  }
}

// A program's own temporary file is marked in use from the moment it is made until it has taken
// its name, so that the sweep of another program leaves it alone; then the mark is gone.
TEST_F(LeftoverSweepTest, AReplacementIsMarkedInUseWhileItIsWritten) {
  auto markedElsewhere = [](const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    const bool marked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return marked;
  };
  WriteBytes("N.glp", Bytes(kSize, 1));
  RecordFile file;
  BeginReplaceFile(file, "N.glp", kSize);
  WriteRecord(file, Bytes(kSize, 2));
  EXPECT_TRUE(markedElsewhere("/proc/self/fd/" + std::to_string(file.fd)));
  CloseRecordFile(file);
  EXPECT_EQ(ReadBytes("N.glp"), Bytes(kSize, 2));
  EXPECT_FALSE(markedElsewhere("N.glp"));
}

}  // namespace
