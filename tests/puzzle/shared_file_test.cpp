// Files shared with other programs and hostile names: a save follows a file replaced since it
// was opened and writes only over the same Glyphogram; a file locked by another program is
// waited for a bounded time, without spinning; an editor's hold keeps a second editor and other
// programs' replacements out, and survives the editor's own compaction; a save into a sparse
// file of gigabytes costs one record; the longest names work; and a user's NAME.TMP is never
// touched. (Leftovers of killed programs: tests/platform/leftover_sweep_test.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <functional>

#include "editor/editor.h"
#include "platform/files/file_locks.h"
#include "platform/files/hidden_names.h"
#include "test_support/puzzle_test_support.h"

namespace {

class SharedFileTest : public PuzzleDataTest {};

// Glyphogram 1 of REFERENCE.GLP loaded, a letter entered on the board and in the key list.
void PlayFirstGlyphogram() {
  WriteBytes("REFERENCE.GLP", FixtureBytes("REFERENCE.GLP"));
  OpenPuzzleFileNamed("REFERENCE.GLP");
  LoadPuzzle(1);
  currentRecord.keys[0].entered = currentRecord.keys[0].solution;
}

Bytes WithEnteredLetter(Bytes file) {
  PuzzleRecord record;
  DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize>(file.data() + kPuzzleRecordSize,
                                                                 kPuzzleRecordSize),
                     record);
  record.keys[0].entered = record.keys[0].solution;
  EncodePuzzleRecord(record, std::span<uint8_t, kPuzzleRecordSize>(file.data() + kPuzzleRecordSize,
                                                                   kPuzzleRecordSize));
  return file;
}

// Puts `bytes` in place of REFERENCE.GLP as a rebuild does: a new file renamed over it.
void ReplaceWith(const Bytes& bytes) {
  WriteBytes("NEW", bytes);
  ASSERT_EQ(rename("NEW", "REFERENCE.GLP"), 0);
}

TEST_F(SharedFileTest, ASaveFollowsAReplacedFileAndWritesOnlyOverTheSameGlyphogram) {
  const Bytes reference = FixtureBytes("REFERENCE.GLP");
  // The reference file with its two Glyphograms the other way round.
  Bytes swapped(reference.begin(), reference.begin() + kPuzzleRecordSize);
  for (int n : {2, 1}) {
    const Bytes record = RecordBytes(reference, n, kPuzzleRecordSize);
    swapped.insert(swapped.end(), record.begin(), record.end());
  }
  const Bytes headerOnly(reference.begin(), reference.begin() + kPuzzleRecordSize);
  struct Case {
    const char* what;
    std::function<void()> meanwhile;  // what another program did while the Glyphogram was played
    SaveOutcome outcome;
    std::optional<Bytes> after;  // the file afterwards; no value: no file
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, SaveOutcome::Saved, WithEnteredLetter(reference)},
      {"rebuilt the same", [&] { ReplaceWith(reference); }, SaveOutcome::Saved,
       WithEnteredLetter(reference)},
      {"rebuilt with other Glyphograms", [&] { ReplaceWith(swapped); },
       SaveOutcome::GlyphogramChanged, swapped},
      {"rebuilt with none", [&] { ReplaceWith(headerOnly); }, SaveOutcome::GlyphogramChanged,
       headerOnly},
      {"deleted it", [] { unlink("REFERENCE.GLP"); }, SaveOutcome::GlyphogramChanged, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    PlayFirstGlyphogram();
    c.meanwhile();
    EXPECT_EQ(SavePuzzle(1), c.outcome);
    if (c.after) {
      EXPECT_EQ(ReadBytes("REFERENCE.GLP"), *c.after);
    } else {
      EXPECT_FALSE(Exists("REFERENCE.GLP"));
    }
  }
}

TEST_F(SharedFileTest, AFileLockedByAnotherProgramIsWaitedForABoundedTimeWithoutSpinning) {
  PlayFirstGlyphogram();
  RecordFile other;  // another program's open of the same file, in the middle of a write
  AssignRecordFile(other, "REFERENCE.GLP", kPuzzleRecordSize);
  OpenRecordFile(other);
  ASSERT_TRUE(LockRecordsForWriting(other));

  const auto start = std::chrono::steady_clock::now();
  const clock_t cpuStart = clock();
  EXPECT_EQ(SavePuzzle(1), SaveOutcome::FileInUse);
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(clock() - cpuStart) / CLOCKS_PER_SEC;
  EXPECT_GE(waited, kLockWaitMs / 1000.0);
  EXPECT_LT(waited, kLockWaitMs / 1000.0 + 2);
  EXPECT_LT(cpu, 0.1);
  EXPECT_EQ(ReadBytes("REFERENCE.GLP"), FixtureBytes("REFERENCE.GLP"));

  UnlockRecords(other);
  EXPECT_EQ(SavePuzzle(1), SaveOutcome::Saved);
  CloseRecordFile(other);
}

// A child process that holds `name` as an editor does, until it is killed.
pid_t HoldInAnotherProgram(const std::string& name) {
  int ready[2];
  EXPECT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const char answer = HoldFileForProgram(name) ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char answer = 0;
  EXPECT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(answer, 'y');
  return pid;
}

void EndProgram(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Whether another program could hold `name` now.
bool AnotherProgramCouldHold(const std::string& name) {
  const pid_t pid = fork();
  if (pid == 0) _exit(HoldFileForProgram(name) ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SharedFileTest, AnEditorsHoldKeepsOthersOutForItsWholeRun) {
  WriteBytes("Q.gsr", FixtureBytes("REFERENCE.gsr"));
  const pid_t first = HoldInAnotherProgram("Q.gsr");
  EXPECT_FALSE(OpenSourceFile("q.gsr"));
  EXPECT_FALSE(RecordFileIsOpen(sourceFile));
  // Nor may another program (glyphomake) put a new file in its place.
  RecordFile rebuilt;
  EXPECT_EQ(RunErrorOf([&] {
              BeginReplaceFile(rebuilt, "Q.gsr", kSourceRecordSize);
              CloseRecordFile(rebuilt);
            }),
            kErrAccessDenied);
  if (rebuilt.fd >= 0) close(rebuilt.fd);
  EXPECT_EQ(ReadBytes("Q.gsr"), FixtureBytes("REFERENCE.gsr"));
  EndProgram(first);

  // The editor's own compaction (of the reference's marked Glyphogram 2) keeps the hold on the
  // new file; closing lets go.
  ASSERT_TRUE(OpenSourceFile("Q.gsr"));
  CompactSourceFile("Q.gsr");
  ASSERT_TRUE(RecordFileIsOpen(sourceFile));
  EXPECT_FALSE(AnotherProgramCouldHold("Q.gsr"));
  CloseSourceFile();
  EXPECT_TRUE(AnotherProgramCouldHold("Q.gsr"));
}

TEST_F(SharedFileTest, ASaveIntoASparseFileOfGigabytesCostsOneRecord) {
  WriteBytes("HUGE.GLP", FixtureBytes("REFERENCE.GLP"));
  ASSERT_EQ(truncate("HUGE.GLP", off_t{3} << 30), 0);
  struct stat before {};
  ASSERT_EQ(stat("HUGE.GLP", &before), 0);
  OpenPuzzleFileNamed("HUGE.GLP");
  EXPECT_GT(CountPuzzles(), 3000000);
  LoadPuzzle(1);
  currentRecord.keys[0].entered = currentRecord.keys[0].solution;

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SavePuzzle(1), SaveOutcome::Saved);
  ReopenPuzzleFile();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  struct stat after {};
  ASSERT_EQ(stat("HUGE.GLP", &after), 0);
  EXPECT_LT(seconds, 0.5);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_LE((after.st_blocks - before.st_blocks) * 512, 64 * 1024);
  EXPECT_EQ(after.st_ino, before.st_ino);
  LoadPuzzle(1);
  EXPECT_EQ(currentRecord.keys[0].entered, currentRecord.keys[0].solution);
}

// Every write path on files whose names are as long as the file system allows, beside a
// user's own BASE.TMP, which none of them touches.
TEST_F(SharedFileTest, TheLongestNamesWorkAndAUsersTmpFileIsNeverTouched) {
  for (const size_t length : {size_t{1}, size_t{200}, size_t{251}}) {
    SCOPED_TRACE(length);
    ResetState();
    for (const std::string& name : DirectoryNames()) unlink(name.c_str());
    const std::string base(length, 'q');
    const Bytes mine = {'m', 'i', 'n', 'e'};
    const std::string usersTmp = base + ".TMP";  // the old program's temporary name
    WriteBytes(usersTmp, mine);

    ASSERT_TRUE(OpenSourceFile(SourceNameFor(base)));  // a new source file
    ReadSource(0);
    workRecord.description = "Author";
    WriteSource(0);
    const SourceRecord model = [] {
      DecodeSourceRecord(
          std::span<const uint8_t, kSourceRecordSize>(
              FixtureBytes("REFERENCE.gsr").data() + kSourceRecordSize, kSourceRecordSize),
          workRecord);
      return workRecord;
    }();
    for (int n = 1; n <= 3; ++n) {
      workRecord = model;
      WriteSource(n);
    }
    workRecord.deleted = 1;
    WriteSource(2);
    CompactSourceFile(SourceNameFor(base));
    BuildPuzzleFile(SourceNameFor(base));
    CloseSourceFile();
    ASSERT_EQ(ReadBytes(PuzzleNameFor(base)).size(), 3u * kPuzzleRecordSize);

    OpenPuzzleFileNamed(PuzzleNameFor(base));
    LoadPuzzle(2);
    currentRecord.keys[0].entered = currentRecord.keys[0].solution;
    EXPECT_EQ(SavePuzzle(2), SaveOutcome::Saved);
    ClosePuzzleFileForGood();

    EXPECT_EQ(ReadBytes(usersTmp), mine);
    EXPECT_EQ(DirectoryNames(),
              (std::vector<std::string>{usersTmp, PuzzleNameFor(base), SourceNameFor(base)}));
  }
}

}  // namespace
