// The source file's operations on the module-level sourceFile and workRecord, and its safe
// compaction.
#include "puzzle/source_file.h"

#include <array>

#include "platform/dir_search.h"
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

}  // namespace

void OpenSourceFile(const std::string& name) {
  AssignRecordFile(sourceFile, name, kSourceRecordSize);
  if (FindExistingName(name).empty()) {
    CreateRecordFile(sourceFile);
    workRecord = SourceRecord{};
    WriteWorkRecord(sourceFile);
    CloseRecordFile(sourceFile);
  }
  OpenRecordFile(sourceFile);
}

void ReadSource(int n) {
  SeekRecord(sourceFile, n);
  ReadWorkRecord(sourceFile);
}

void WriteSource(int n) {
  SeekRecord(sourceFile, n);
  WriteWorkRecord(sourceFile);
}

int CountSources() {
  int32_t records = RecordCount(sourceFile);
  return records > 0 ? records - 1 : 0;
}

void CloseSourceFile() {
  CloseRecordFile(sourceFile);
}

void CompactSourceFile(const std::string& name) {
  RecordFile kept;
  BeginReplaceFile(kept, name, TempNameFor(name), kSourceRecordSize);
  SeekRecord(sourceFile, 0);
  int32_t records = RecordCount(sourceFile);
  for (int32_t n = 0; n < records; ++n) {
    ReadWorkRecord(sourceFile);
    if (n == 0 || workRecord.deleted == 0) {
      WriteWorkRecord(kept);
    }
  }
  CloseRecordFile(sourceFile);
  CloseRecordFile(kept);  // renames the new file over the source file

  AssignRecordFile(sourceFile, name, kSourceRecordSize);
  OpenRecordFile(sourceFile);
  if (RecordCount(sourceFile) == 1) {
    CloseRecordFile(sourceFile);
    EraseFile(name);
    std::string puzzleName = PuzzleNameFor(name);
    if (!FindExistingName(puzzleName).empty()) EraseFile(puzzleName);
  }
}

void CopyToPuzzleRecord() {
  CopyPlayingFields(workRecord, currentRecord);
}
