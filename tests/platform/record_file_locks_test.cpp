// The locks the file layer takes before it touches records, against another program that holds
// a conflicting one (a child process, the LockHolder): each operation waits the bounded time,
// then gives up with error 5 and leaves the file as it was. The holder keeps its lock for longer
// than the wait, so nothing here depends on which of two programs comes first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "platform/files/file_locks.h"
#include "platform/files/hidden_names.h"
#include "platform/files/record_file.h"
#include "platform/files/record_runs.h"
#include "test_support/lock_holder.h"
#include "test_support/scratch_dir.h"
#include "test_support/wait_scale.h"

namespace {

constexpr int kSize = 8;

struct LockCase {
  const char* name;  // the case's name in the test list
  const char* what;
  LockHolder::Kind holder;  // the lock the other program holds on F
  // Readies the file before the other program takes its lock (`file` is assigned to "F").
  std::function<void(RecordFile&)> before;
  std::function<void(RecordFile&)> operation;  // what must wait for the lock, then give up
};

// Shown in the test list instead of the case's bytes.
void PrintTo(const LockCase& c, std::ostream* os) {
  *os << c.what;
}

class RecordFileLockTest : public ScratchDirTest, public ::testing::WithParamInterface<LockCase> {};

const Bytes kOld(2 * kSize, 'a');
const Bytes kRecord(kSize, 'n');

TEST_P(RecordFileLockTest, WaitsForTheOtherProgramsLockThenGivesUp) {
  const LockCase& c = GetParam();
  SCOPED_TRACE(c.what);
  WriteBytes("F", kOld);
  RecordFile file;
  AssignRecordFile(file, "F", kSize);
  c.before(file);
  const Bytes before = ReadBytes("F");
  LockHolder other("F", c.holder, ScaledMs(kLockWaitMs + 10000));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunErrorOf([&] { c.operation(file); }), kErrAccessDenied);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  EXPECT_GE(waited, kLockWaitMs);
  EXPECT_LT(waited, kLockWaitMs + ScaledMs(3000));
  other.Release();
  EXPECT_EQ(ReadBytes("F"), before);
  if (RecordFileIsOpen(file)) AbandonReplacement(file);
}

const LockCase kLockCases[] = {
    {"Rewrite", "a record rewritten, under a reader's lock", LockHolder::Kind::Reader,
     [](RecordFile& f) {
       OpenRecordFile(f);
       SeekRecord(f, 1);
     },
     [](RecordFile& f) { WriteRecordSafely(f, kRecord); }},
    {"Append", "a record appended, under a reader's lock", LockHolder::Kind::Reader,
     [](RecordFile& f) {
       OpenRecordFile(f);
       SeekRecord(f, 2);
     },
     [](RecordFile& f) { WriteRecordSafely(f, kRecord); }},
    {"Read", "records read, under a writer's lock", LockHolder::Kind::Writer,
     [](RecordFile& f) { OpenRecordFileForReading(f); },
     [](RecordFile& f) {
       Bytes run(2 * kSize);
       ReadRecordRun(f, run);
     }},
    // The file locked for a save, then replaced under its name by a file another program
    // reads: the save follows the name and must lock the new file as it had the old one.
    {"SaveAfterReplace",
     "a save that follows a replaced file, under a reader's lock on the new one",
     LockHolder::Kind::Reader,
     [](RecordFile& f) {
       OpenRecordFile(f);
       ASSERT_TRUE(LockRecordsForWriting(f));
       WriteBytes("NEW", kOld);
       ASSERT_EQ(rename("NEW", "F"), 0);
       SeekRecord(f, 1);
     },
     [](RecordFile& f) { WriteRecordSafely(f, kRecord); }},
    // A journal a killed program left must be played back under the exclusive lock.
    {"PlayBack", "a journal played back at the open, under a reader's lock",
     LockHolder::Kind::Reader,
     [](RecordFile& f) {
       OpenRecordFile(f);
       SeekRecord(f, 1);
       WriteRecordSafely(f, kRecord);
       CloseRecordFile(f);
       WriteBytes("F", kOld);
       // The journal left unspent, as by a kill between the record's write and the mark.
       FILE* journal = std::fopen(JournalPathFor("F").c_str(), "r+b");
       ASSERT_NE(journal, nullptr);
       std::fseek(journal, 8, SEEK_SET);
       std::fputc(0, journal);
       std::fclose(journal);
       AbandonKeptJournals();
     },
     [](RecordFile& f) { OpenRecordFile(f); }},
    {"Replace", "a whole file replaced, under a reader's lock on the old one",
     LockHolder::Kind::Reader,
     [](RecordFile& f) {
       BeginReplaceFile(f, "F", kSize);
       WriteRecord(f, kRecord);
     },
     [](RecordFile& f) { CloseRecordFile(f); }},
};

INSTANTIATE_TEST_SUITE_P(Locks, RecordFileLockTest, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
