// Runs of records: read and written in one piece at the current position, a run past the end of
// the file refused with the disk read error, and a write that fails part-way leaving the file
// with whole records only.
#include "platform/files/record_runs.h"

#include <cerrno>

#include "platform/files/record_file.h"
#include "test_support/scratch_dir.h"

namespace {

constexpr int kSize = 4;

class RecordRunsTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    WriteBytes("RUNS.DAT", {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2});  // records 0, 1, 2
    AssignRecordFile(file_, "RUNS.DAT", kSize);
    OpenRecordFile(file_);
  }
  void TearDown() override {
    if (RecordFileIsOpen(file_)) CloseRecordFile(file_);
    ScratchDirTest::TearDown();
  }
  RecordFile file_;
};

TEST_F(RecordRunsTest, ReadsAndWritesWholeRunsAtThePosition) {
  SeekRecord(file_, 1);
  Bytes two(2 * kSize);
  ReadRecordRun(file_, two);
  EXPECT_EQ(two, (Bytes{1, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(file_.position, 3);

  const Bytes more = {3, 3, 3, 3, 4, 4, 4, 4};
  WriteRecordRun(file_, more);  // appends records 3 and 4
  EXPECT_EQ(file_.position, 5);
  EXPECT_EQ(RecordCount(file_), 5);
  SeekRecord(file_, 4);
  Bytes last(kSize);
  ReadRecord(file_, last);
  EXPECT_EQ(last, (Bytes{4, 4, 4, 4}));
}

TEST_F(RecordRunsTest, ARunPastTheEndIsADiskReadError) {
  SeekRecord(file_, 2);
  EXPECT_EQ(RunErrorOf([&] {
              Bytes two(2 * kSize);
              ReadRecordRun(file_, two);
            }),
            kErrDiskRead);
}

struct WriteFault {
  const char* name;
  bool torn;
  int err;
  int code;
};

// Whatever the failure, the file afterwards is the old one: three whole records.
TEST_F(RecordRunsTest, AFailedAppendLeavesWholeRecordsOnly) {
  const WriteFault faults[] = {
      {"full disk", false, ENOSPC, kErrDiskWrite},
      {"torn by a full disk", true, ENOSPC, kErrDiskWrite},
      {"torn by an I/O error", true, EIO, kErrDiskWrite},
  };
  const Bytes old = ReadBytes("RUNS.DAT");
  for (const WriteFault& fault : faults) {
    SeekRecord(file_, 3);
    if (fault.torn) {
      InjectTornFileFault(1, fault.err);
    } else {
      InjectFileFault(1, fault.err);
    }
    const Bytes run(3 * kSize, 9);
    EXPECT_EQ(RunErrorOf([&] { WriteRecordRun(file_, run); }), fault.code) << fault.name;
    EXPECT_EQ(ReadBytes("RUNS.DAT"), old) << fault.name;
    ClearFileFaults();
  }
}

}  // namespace
