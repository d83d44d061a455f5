// The puzzle file's operations on the module-level puzzleFile and currentRecord.
#include "puzzle/puzzle_file.h"

#include <array>

#include "screen/file_name.h"

PuzzleRecord currentRecord;
RecordFile puzzleFile;
std::string creatorName;
int16_t chosenPuzzle = 0;

namespace {

void ReadCurrentRecord() {
  std::array<uint8_t, kPuzzleRecordSize> bytes;
  ReadRecord(puzzleFile, bytes);
  DecodePuzzleRecord(bytes, currentRecord);
}

void WriteCurrentRecord() {
  std::array<uint8_t, kPuzzleRecordSize> bytes;
  EncodePuzzleRecord(currentRecord, bytes);
  WriteRecord(puzzleFile, bytes);
}

// A saved position replaces its record without ever leaving a half-written file on disk.
void WriteCurrentRecordSafely() {
  std::array<uint8_t, kPuzzleRecordSize> bytes;
  EncodePuzzleRecord(currentRecord, bytes);
  WriteRecordSafely(puzzleFile, bytes);
}

}  // namespace

void OpenPuzzleFileNamed(const std::string& name) {
  AssignRecordFile(puzzleFile, name, kPuzzleRecordSize);
  OpenRecordFile(puzzleFile);
  ReadCurrentRecord();
  creatorName = currentRecord.description;
}

int CountPuzzles() {
  int32_t records = RecordCount(puzzleFile);
  return records > 0 ? records - 1 : 0;
}

void RewindPuzzleFile() {
  SeekRecord(puzzleFile, 0);
}

void ReadNextPuzzle() {
  ReadCurrentRecord();
}

void LoadPuzzle(int n) {
  SeekRecord(puzzleFile, n);
  ReadCurrentRecord();
}

void SavePuzzle(int n) {
  SeekRecord(puzzleFile, n);
  WriteCurrentRecordSafely();
}

void ReopenPuzzleFile() {
  CloseRecordFile(puzzleFile);
  OpenRecordFile(puzzleFile);
}

void ClosePuzzleFile() {
  CloseRecordFile(puzzleFile);
}

void CreatePuzzleFile(const std::string& name) {
  BeginReplaceFile(puzzleFile, name, TempNameFor(name), kPuzzleRecordSize);
}

void WriteNextPuzzle() {
  WriteCurrentRecord();
}

std::string SourceNameFor(const std::string& name) {
  return StripExtension(name) + ".gsr";
}

std::string PuzzleNameFor(const std::string& name) {
  return StripExtension(name) + ".glp";
}

std::string TempNameFor(const std::string& name) {
  return StripExtension(name) + ".TMP";
}
