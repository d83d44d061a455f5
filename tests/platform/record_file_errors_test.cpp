// The run-time error numbers that failed file operations end the program with: real failures
// where this machine can produce them, injected ones (a full disk, a failing drive) elsewhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "platform/files/file_faults.h"
#include "platform/files/record_file.h"
#include "platform/run_error.h"
#include "test_support/scratch_dir.h"

namespace {

// Provokes failures in the record file operations and compares the number RunErrorOf reports with
// the expected one. Two tests lay out real files, drop privileges and then run the failing calls.
// The third arms InjectFileFault just before the call that is to fail, so the same errno can be
// tried on an open, a write and a read. Where a refused operation could have damaged a file, its
// bytes are read back afterwards.
constexpr int kSize = 16;

class RecordFileErrorTest : public ScratchDirTest {};

void OpenNamed(const std::string& name) {
  RecordFile file;
  AssignRecordFile(file, name, kSize);
  OpenRecordFile(file);
}

TEST_F(RecordFileErrorTest, RealFailuresGiveTheirNumbers) {
  WriteBytes("PLAIN.TXT", Bytes(kSize, 1));
  // 24 bytes hold one whole record and half of a second, so a read at record 1 starts at byte 16
  // and finds 8 of the 16 bytes it needs.
  WriteBytes("SHORT.GLP", Bytes(kSize + kSize / 2, 1));
  WriteBytes("LOCKED.GLP", Bytes(kSize, 1));
  chmod("SHORT.GLP", 0666);
  chmod("LOCKED.GLP", 0444);
  ASSERT_EQ(mkdir("FOLDER.GLP", 0755), 0);
  // Root ignores permission bits, so the 0444 file would open without this; the files and modes
  // are set up first, while the test still has its full rights.
  BecomeUnprivileged();

  struct Case {
    const char* what;
    std::function<void()> action;
    int code;
  };
  const std::vector<Case> cases = {
      {"missing file", [] { OpenNamed("NONE.GLP"); }, kErrFileNotFound},
      {"missing path", [] { OpenNamed("PLAIN.TXT/X.GLP"); }, kErrPathNotFound},
      {"read-only file", [] { OpenNamed("LOCKED.GLP"); }, kErrAccessDenied},
      {"directory", [] { OpenNamed("FOLDER.GLP"); }, kErrAccessDenied},
      {"short record",
       [] {
         RecordFile file;
         AssignRecordFile(file, "SHORT.GLP", kSize);
         OpenRecordFile(file);
         SeekRecord(file, 1);
         Bytes got(kSize);
         ReadRecord(file, got);
       },
       kErrDiskRead},
      {"a device (a full disk's, refused before any write)",
       [] {
         RecordFile file;
         AssignRecordFile(file, "/dev/full", kSize);
         OpenRecordFile(file);
         WriteRecord(file, Bytes(kSize, 1));
       },
       kErrAccessDenied},
      {"file not open",
       [] {
         // Assigned but never opened: the name exists, so the error can only come from the file's
         // state.
         RecordFile file;
         AssignRecordFile(file, "PLAIN.TXT", kSize);
         Bytes got(kSize);
         ReadRecord(file, got);
       },
       kErrFileNotOpen},
      {"erase missing file", [] { EraseFile("NONE.GLP"); }, kErrFileNotFound},
      {"rename missing file", [] { RenameFile("NONE.TMP", "NEW.gsr"); }, kErrFileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(RunErrorOf(c.action), c.code) << c.what;
}

TEST_F(RecordFileErrorTest, InjectedFailuresAreMappedOntoRunTimeNumbers) {
  WriteBytes("DATA.BIN", Bytes(2 * kSize, 1));
  struct Case {
    int err;
    int code;
  };
  // EIO gives access denied here, but a disk write or disk read error further down: the number
  // depends on the operation as well as on errno.
  const std::vector<Case> opens = {
      {EMFILE, kErrTooManyOpenFiles}, {ENFILE, kErrTooManyOpenFiles},
      {EROFS, kErrWriteProtected},    {EACCES, kErrAccessDenied},
      {ENXIO, kErrDriveNotReady},     {ENOMEDIUM, kErrDriveNotReady},
      {EIO, kErrAccessDenied},
  };
  for (const Case& c : opens) {
    InjectFileFault(1, c.err);
    EXPECT_EQ(RunErrorOf([] { OpenNamed("DATA.BIN"); }), c.code) << "open, errno " << c.err;
  }

  const std::vector<Case> writes = {{ENOSPC, kErrDiskWrite},
                                    {EDQUOT, kErrDiskWrite},
                                    {EIO, kErrDiskWrite},
                                    {EROFS, kErrWriteProtected}};
  for (const Case& c : writes) {
    RecordFile file;
    AssignRecordFile(file, "DATA.BIN", kSize);
    OpenRecordFile(file);
    // Armed only after the open has succeeded, so that the fault meets the write.
    InjectFileFault(1, c.err);
    EXPECT_EQ(RunErrorOf([&] { WriteRecord(file, Bytes(kSize, 2)); }), c.code)
        << "write, errno " << c.err;
    CloseRecordFile(file);
  }

  RecordFile file;
  AssignRecordFile(file, "DATA.BIN", kSize);
  OpenRecordFile(file);
  InjectFileFault(1, EIO);
  Bytes got(kSize);
  EXPECT_EQ(RunErrorOf([&] { ReadRecord(file, got); }), kErrDiskRead);
  // The failed write never reached the file.
  CloseRecordFile(file);
  // The file was filled with 1 and the failed writes carried 2, so a single byte let through would
  // show.
  EXPECT_EQ(ReadBytes("DATA.BIN"), Bytes(2 * kSize, 1));
}

TEST_F(RecordFileErrorTest, ReplacingAFileThatMayNotBeWrittenIsRefused) {
  WriteBytes("LOCKED.GLP", Bytes(kSize, 1));
  chmod("LOCKED.GLP", 0444);
  BecomeUnprivileged();
  RecordFile file;
  // The lower-case name must find LOCKED.GLP, and the refusal comes at the begin, before any
  // record is written.
  EXPECT_EQ(RunErrorOf([&] { BeginReplaceFile(file, "locked.glp", kSize); }), kErrAccessDenied);
  EXPECT_EQ(ReadBytes("LOCKED.GLP"), Bytes(kSize, 1));
  EXPECT_FALSE(Exists("LOCKED.TMP"));
}

}  // namespace
