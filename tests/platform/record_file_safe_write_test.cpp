// The safe record write: the file is replaced by a whole new copy, with its permissions; a
// symbolic link stays a link to the new file; a file with several names, a file in a directory
// that may not be written and another user's file in a sticky directory are written in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "platform/scratch_dir.h"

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
    bool replaced;  // a new file takes the old one's place (else the old one is written)
    std::function<void()> check;
  };
  std::vector<Case> cases = {
      {"a plain file", [] {}, "F", true,
       [] {
         struct stat info {};
         ASSERT_EQ(stat("F", &info), 0);
         EXPECT_EQ(info.st_mode & 07777, 0640u);
       }},
      {"a symbolic link", [] { ASSERT_EQ(symlink("F", "L"), 0); }, "L", true,
       [] {
         struct stat info {};
         ASSERT_EQ(lstat("L", &info), 0);
         EXPECT_TRUE(S_ISLNK(info.st_mode));
       }},
      {"a file with two names", [] { ASSERT_EQ(link("F", "H"), 0); }, "F", false,
       [] { EXPECT_EQ(ReadBytes("H"), ReadBytes("F")); }},
      {"a file in a directory that may not be written",
       [] {
         chmod("F", 0666);
         chmod(".", 0555);
         BecomeUnprivileged();
       },
       "F", false, [] {}},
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
                     "F", false, [] {}});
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
    EXPECT_EQ(RunErrorOf([&] { WriteRecordSafely(file, record); }), 0);
    // The file goes on from the new record, on the new file.
    EXPECT_EQ(RecordCount(file), 2);
    CloseRecordFile(file);

    Bytes want(2 * kSize, 'a');
    std::fill(want.begin() + kSize, want.end(), 'b');
    EXPECT_EQ(ReadBytes("F"), want);
    EXPECT_EQ(InodeOf("F") != before, c.replaced);
    c.check();
    for (const std::string& name : DirectoryNames()) EXPECT_NE(name.front(), '.') << name;
  }
}

}  // namespace
