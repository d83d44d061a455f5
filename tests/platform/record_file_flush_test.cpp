// The writes that must survive a power cut ask for their flush to disk: the safe record write
// flushes the new contents before they take the old file's place, and a replacement flushes the
// new file and then the directory that holds the rename.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "test_support/scratch_dir.h"

namespace {

class RecordFileFlushTest : public ScratchDirTest {};

constexpr int kSize = 8;

TEST_F(RecordFileFlushTest, EverySafeWriteAsksForItsFlush) {
  struct Case {
    const char* what;
    std::function<void(RecordFile&)> write;
    Bytes want;      // F afterwards
    bool directory;  // the directory is flushed too
  };
  const std::array<uint8_t, kSize> record = {'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n'};
  const Bytes old(2 * kSize, 'a');
  Bytes rewritten = old;
  std::fill(rewritten.begin() + kSize, rewritten.end(), 'n');
  Bytes appended = old;
  appended.insert(appended.end(), record.begin(), record.end());
  const std::vector<Case> cases = {
      {"a record rewritten",
       [&](RecordFile& f) {
         OpenRecordFile(f);
         SeekRecord(f, 1);
         WriteRecordSafely(f, record);
         CloseRecordFile(f);
       },
       rewritten, false},
      {"a record appended",
       [&](RecordFile& f) {
         OpenRecordFile(f);
         SeekRecord(f, 2);
         WriteRecordSafely(f, record);
         CloseRecordFile(f);
       },
       appended, false},
      {"the file replaced whole",
       [&](RecordFile& f) {
         BeginReplaceFile(f, "F", kSize);
         WriteRecord(f, record);
         CloseRecordFile(f);
       },
       Bytes(record.begin(), record.end()), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("F", old);
    RecordFile file;
    AssignRecordFile(file, "F", kSize);
    ClearFileFaults();
    c.write(file);
    EXPECT_EQ(ReadBytes("F"), c.want);
    EXPECT_GE(FileFlushCount(), 1);
    if (c.directory) {
      EXPECT_GE(DirectoryFlushCount(), 1);
    }
  }
}

}  // namespace
