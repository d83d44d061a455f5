// The source file's operations on the module-level sourceFile and workRecord, and its safe
// compaction.
#include "puzzle/source_file.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/files/dir_search.h"
#include "platform/files/record_journal.h"
#include "platform/files/record_runs.h"
#include "puzzle/puzzle_file.h"

RecordFile sourceFile;
SourceRecord workRecord;

namespace {

void ReadWorkRecord(RecordFile& file) {
  std::array<uint8_t, kSourceRecordSize> bytes;
  ReadRecord(file, bytes);
  DecodeSourceRecord(bytes, workRecord);
}

void WriteWorkRecord(RecordFile& file) {
  std::array<uint8_t, kSourceRecordSize> bytes;
  EncodeSourceRecord(workRecord, bytes);
  WriteRecord(file, bytes);
}

// The compaction's passes read and write runs of records, so that a large file costs a few
// system calls per run instead of one or two per record.
constexpr int64_t kRunRecords = 1024;

std::span<uint8_t, kSourceRecordSize> RecordIn(std::vector<uint8_t>& run, int64_t i) {
  return std::span<uint8_t, kSourceRecordSize>(run.data() + i * kSourceRecordSize,
                                               kSourceRecordSize);
}

// Reads the next `count` records of `file` into `run`.
void ReadRun(RecordFile& file, std::vector<uint8_t>& run, int64_t count) {
  ReadRecordRun(file,
                std::span<uint8_t>(run.data(), static_cast<size_t>(count) * kSourceRecordSize));
}

// Appends or replaces a record without ever leaving a half-written source file on disk.
void WriteWorkRecordSafely(RecordFile& file) {
  std::array<uint8_t, kSourceRecordSize> bytes;
  EncodeSourceRecord(workRecord, bytes);
  WriteRecordSafely(file, bytes);
}

}  // namespace

bool OpenSourceFile(const std::string& name, bool* busy) {
  if (busy != nullptr) *busy = false;
  AssignRecordFile(sourceFile, name, kSourceRecordSize);
  if (FindExistingName(name).empty()) {
    // Made as a replacement and renamed when whole, so that no empty or partial source file is
    // ever seen under its own name.
    BeginReplaceFile(sourceFile, name, kSourceRecordSize);
    workRecord = SourceRecord{};
    WriteWorkRecord(sourceFile);
    CloseRecordFile(sourceFile);
    AssignRecordFile(sourceFile, name, kSourceRecordSize);
  }
  if (!HoldFileForProgram(name)) return false;
  // The records are waited for once here, so that the editor's first reads cannot fail for a
  // lock another program keeps.
  const bool open = OpenRecordFileUnlessBusy(sourceFile);
  if (open && LockRecordsForReading(sourceFile)) {
    UnlockRecords(sourceFile);
    return true;
  }
  if (open) CloseRecordFile(sourceFile);
  ReleaseHeldFile();
  if (busy != nullptr) *busy = true;
  return false;
}

void ReadSource(int n) {
  SeekRecord(sourceFile, n);
  ReadWorkRecord(sourceFile);
}

void WriteSource(int n) {
  SeekRecord(sourceFile, n);
  WriteWorkRecordSafely(sourceFile);
}

int CountSources() {
  const int64_t records = RecordCount(sourceFile);
  return records > 0 ? static_cast<int>(records - 1) : 0;
}

void CloseSourceFile() {
  if (RecordFileIsOpen(sourceFile)) CloseRecordFile(sourceFile);
  ReleaseHeldFile();
  ReleaseKeptJournals();
}

void CompactSourceFile(const std::string& name) {
  // One pass: the kept records, byte for byte as they are, go to the new file.
  const int64_t records = RecordCount(sourceFile);
  RecordFile keptFile;
  BeginReplaceFile(keptFile, name, kSourceRecordSize);
  SeekRecord(sourceFile, 0);
  std::vector<uint8_t> run(kRunRecords * kSourceRecordSize);
  int64_t kept = 0;
  for (int64_t first = 0; first < records; first += kRunRecords) {
    const int64_t count = std::min(kRunRecords, records - first);
    ReadRun(sourceFile, run, count);
    int64_t keptInRun = 0;
    for (int64_t i = 0; i < count; ++i) {
      if (first + i != 0 && StoredDeletionMark(RecordIn(run, i)) != 0) continue;
      if (keptInRun != i) {
        std::copy_n(run.data() + i * kSourceRecordSize, kSourceRecordSize,
                    run.data() + keptInRun * kSourceRecordSize);
      }
      ++keptInRun;
    }
    if (keptInRun > 0) {
      WriteRecordRun(keptFile, std::span<const uint8_t>(
                                   run.data(), static_cast<size_t>(keptInRun) * kSourceRecordSize));
    }
    kept += keptInRun;
  }
  CloseRecordFile(sourceFile);
  if (kept <= 1) {
    // Only the header would be left: the source file goes, then its puzzle file, so that each
    // is whole until it is gone.
    AbandonReplacement(keptFile);
    ReleaseHeldFile();
    ReleaseKeptJournals();
    EraseFile(name);
    std::string puzzleName = PuzzleNameFor(name);
    if (!FindExistingName(puzzleName).empty()) EraseFile(puzzleName);
    return;
  }
  CloseRecordFile(keptFile);  // renames the new file over the source file

  AssignRecordFile(sourceFile, name, kSourceRecordSize);
  OpenRecordFile(sourceFile);
}

void CopyToPuzzleRecord() {
  CopyPlayingFields(workRecord, currentRecord);
}
