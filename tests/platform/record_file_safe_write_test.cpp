// The safe record write: the record goes into the file itself (through the journal where one
// can be made), so every kind of file keeps its inode, permissions and names, a symbolic link
// stays a link, and nothing hidden is left behind. Targets that are not regular files are
// refused with error 5 by every write path, reached directly or through a link, and left as they
// were. A whole-file replacement through a link replaces the file the link leads to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "test_support/scratch_dir.h"

namespace {

class SafeWriteTest : public ScratchDirTest {};

constexpr int kSize = 8;

ino_t InodeOf(const std::string& name) {
  struct stat info {};
  stat(name.c_str(), &info);
  return info.st_ino;
}

TEST_F(SafeWriteTest, EachKindOfFileGetsItsRecordAndKeepsItsNames) {
  struct Case {
    const char* what;
    std::function<void()> setUp;  // makes "F" (8 bytes of 'a'), and what else the case needs
    const char* openAs;
    std::function<void()> check;
  };
  std::vector<Case> cases = {
      {"a plain file", [] {}, "F",
       [] {
         struct stat info {};
         ASSERT_EQ(stat("F", &info), 0);
         EXPECT_EQ(info.st_mode & 07777, 0640u);
       }},
      {"a symbolic link", [] { ASSERT_EQ(symlink("F", "L"), 0); }, "L",
       [] {
         struct stat info {};
         ASSERT_EQ(lstat("L", &info), 0);
         EXPECT_TRUE(S_ISLNK(info.st_mode));
       }},
      {"a file with two names", [] { ASSERT_EQ(link("F", "H"), 0); }, "F",
       [] { EXPECT_EQ(ReadBytes("H"), ReadBytes("F")); }},
      {"a file in a directory that may not be written",
       [] {
         chmod("F", 0666);
         chmod(".", 0555);
         BecomeUnprivileged();
       },
       "F", [] {}},
  };
  // Only root can hand a file to another user.
  if (geteuid() == 0) {
    cases.push_back({"another user's file in a directory with the sticky bit",
                     [] {
                       chmod("F", 0666);
                       ASSERT_EQ(chown("F", 65533, 65533), 0);
                       chmod(".", 01777);
                       BecomeUnprivileged();
                     },
                     "F", [] {}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (geteuid() != getuid()) {
      ASSERT_EQ(seteuid(getuid()), 0);
    }
    chmod(".", 0777);
    for (const std::string& name : DirectoryNames()) unlink(name.c_str());
    WriteBytes("F", Bytes(kSize, 'a'));
    chmod("F", 0640);
    c.setUp();
    const ino_t before = InodeOf("F");

    RecordFile file;
    AssignRecordFile(file, c.openAs, kSize);
    OpenRecordFile(file);
    SeekRecord(file, 1);
    const Bytes record(kSize, 'b');
    ClearFileFaults();
    EXPECT_EQ(RunErrorOf([&] { WriteRecordSafely(file, record); }), 0);
    // The file goes on from the new record, on the new file.
    EXPECT_EQ(RecordCount(file), 2);
    CloseRecordFile(file);

    Bytes want(2 * kSize, 'a');
    std::fill(want.begin() + kSize, want.end(), 'b');
    EXPECT_EQ(ReadBytes("F"), want);
    EXPECT_EQ(InodeOf("F"), before);
    c.check();
    for (const std::string& name : DirectoryNames()) EXPECT_NE(name.front(), '.') << name;
  }
}

// Each kind of file that is not a regular one, directly and through a symbolic link: opening
// it for the player or the editor, and rebuilding over it, end with error 5 and leave it (and
// the directory) as it was.
TEST_F(SafeWriteTest, TargetsThatAreNotRegularFilesAreRefused) {
  struct Kind {
    const char* what;
    std::function<bool()> make;  // makes "T"; false when this system cannot
  };
  const std::vector<Kind> kinds = {
      {"a directory", [] { return mkdir("T", 0755) == 0; }},
      {"a FIFO", [] { return mkfifo("T", 0644) == 0; }},
      {"a character device", [] { return mknod("T", S_IFCHR | 0644, makedev(1, 5)) == 0; }},
      {"a socket",
       [] {
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "T");
         const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return made;
       }},
      {"a character device elsewhere", [] { return symlink("/dev/zero", "T") == 0; }},
  };
  for (const Kind& kind : kinds) {
    for (const bool throughLink : {false, true}) {
      SCOPED_TRACE(::testing::Message() << kind.what << (throughLink ? " through a link" : ""));
      for (const std::string& name : DirectoryNames()) std::filesystem::remove_all(name);
      if (!kind.make()) continue;  // mknod needs a privilege a container may not give
      const char* name = "T";
      if (throughLink) {
        ASSERT_EQ(symlink("T", "L"), 0);
        name = "L";
      }
      const std::vector<std::string> before = DirectoryNames();
      struct stat was {};
      ASSERT_EQ(lstat("T", &was), 0);
      RecordFile file;
      AssignRecordFile(file, name, kSize);
      EXPECT_EQ(RunErrorOf([&] { OpenRecordFile(file); }), 5) << "open";
      EXPECT_EQ(RunErrorOf([&] { CreateRecordFile(file); }), 5) << "create";
      RecordFile rebuilt;
      EXPECT_EQ(RunErrorOf([&] {
                  BeginReplaceFile(rebuilt, name, kSize);
                  CloseRecordFile(rebuilt);
                }),
                5)
          << "rebuild";
      if (rebuilt.fd >= 0) close(rebuilt.fd);
      EXPECT_EQ(RunErrorOf([&] { RequireReplaceable(name); }), 5) << "check";
      EXPECT_EQ(DirectoryNames(), before);
      struct stat now {};
      ASSERT_EQ(lstat("T", &now), 0);
      EXPECT_EQ(now.st_ino, was.st_ino);
      EXPECT_EQ(now.st_mode, was.st_mode);
    }
  }
}

// A whole-file replacement through a symbolic link replaces the file the link leads to, beside
// it in its own directory, and the link stays; a link that leads nowhere is refused as a missing
// file (error 2) and nothing is made, whether the name is bare or has a directory part.
TEST_F(SafeWriteTest, AReplacementFollowsALinkAndRefusesOneThatLeadsNowhere) {
  ASSERT_EQ(mkdir("real", 0777), 0);
  ASSERT_EQ(mkdir("play", 0777), 0);
  WriteBytes("real/F", Bytes(kSize, 'a'));
  ASSERT_EQ(chmod("real/F", 0640), 0);
  ASSERT_EQ(symlink("real/F", "L"), 0);
  ASSERT_EQ(symlink("../real/F", "play/L"), 0);
  ASSERT_EQ(symlink("real/none", "D"), 0);
  ASSERT_EQ(symlink("../real/none", "play/D"), 0);
  const std::vector<std::string> names = {"D", "L", "play", "real"};
  ASSERT_EQ(DirectoryNames(), names);

  char fill = 'b';
  for (const char* name : {"L", "play/L"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RunErrorOf([&] { RequireReplaceable(name); }), 0);
    RecordFile file;
    BeginReplaceFile(file, name, kSize);
    WriteRecord(file, Bytes(kSize, static_cast<uint8_t>(fill)));
    CloseRecordFile(file);
    EXPECT_EQ(ReadBytes("real/F"), Bytes(kSize, static_cast<uint8_t>(fill)));
    EXPECT_EQ(ReadBytes(name), ReadBytes("real/F"));
    EXPECT_TRUE(std::filesystem::is_symlink(name));
    struct stat info {};
    ASSERT_EQ(stat("real/F", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ++fill;
  }
  for (const char* name : {"D", "play/D"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RunErrorOf([&] { RequireReplaceable(name); }), 2);
    RecordFile file;
    EXPECT_EQ(RunErrorOf([&] { BeginReplaceFile(file, name, kSize); }), 2);
    if (file.fd >= 0) close(file.fd);
    EXPECT_TRUE(std::filesystem::is_symlink(name));
    EXPECT_FALSE(Exists("real/none"));
  }
  EXPECT_EQ(DirectoryNames(), names);
  std::filesystem::current_path("real");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"F"});
  std::filesystem::current_path("../play");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"D", "L"}));
  std::filesystem::current_path("..");
}

}  // namespace
