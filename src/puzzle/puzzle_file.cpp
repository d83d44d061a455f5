// The puzzle file's operations on the module-level puzzleFile and currentRecord.
#include "puzzle/puzzle_file.h"

#include <array>

#include "platform/files/record_journal.h"
#include "screen/file_name.h"

// Moves Glyphograms between the open record file and the one shared record in memory. A load
// positions the file, reads one record's bytes and decodes them into currentRecord; a save goes
// the other way. Opening a file must come first and leaves the header in currentRecord, so a
// Glyphogram has to be loaded before it is played or saved. The IfFree forms and SavePuzzle hold a
// lock around their file access and must release it on each way out.
PuzzleRecord currentRecord;
RecordFile puzzleFile;
std::string creatorName;
int16_t chosenPuzzle = 0;

namespace {

// Reads at the file's current position, so a caller wanting a particular record seeks first. The
// decoded record replaces all of currentRecord, entered letters included.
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

void OpenPuzzleFileForReading(const std::string& name) {
  AssignRecordFile(puzzleFile, name, kPuzzleRecordSize);
  OpenRecordFileForReading(puzzleFile);
  ReadCurrentRecord();
  creatorName = currentRecord.description;
}

namespace {

// The two IfFree opens differ only in the function passed as `open`. On false, currentRecord and
// creatorName still hold what they held before.
bool OpenHeaderIfFree(const std::string& name, bool (*open)(RecordFile&)) {
  AssignRecordFile(puzzleFile, name, kPuzzleRecordSize);
  if (!open(puzzleFile)) return false;
  if (!LockRecordsForReading(puzzleFile)) {
    // The open has already succeeded here, so the file is closed to make both failures look the
    // same to the caller: nothing left open.
    CloseRecordFile(puzzleFile);
    return false;
  }
  ReadCurrentRecord();
  UnlockRecords(puzzleFile);
  creatorName = currentRecord.description;
  return true;
}

}  // namespace

bool OpenPuzzleFileIfFree(const std::string& name) {
  return OpenHeaderIfFree(name, OpenRecordFileUnlessBusy);
}

bool OpenPuzzleFileForReadingIfFree(const std::string& name) {
  return OpenHeaderIfFree(name, OpenRecordFileForReadingUnlessBusy);
}

bool LoadPuzzleIfFree(int n) {
  SeekRecord(puzzleFile, n);
  // On false the position has moved to record n, but currentRecord still holds the earlier
  // Glyphogram.
  if (!LockRecordsForReading(puzzleFile)) return false;
  ReadCurrentRecord();
  UnlockRecords(puzzleFile);
  return true;
}

int CountPuzzles() {
  const int64_t records = RecordCount(puzzleFile);
  // The header is not counted: 21 records give 20 Glyphograms, and an empty file gives 0, not -1.
  return records > 0 ? static_cast<int>(records - 1) : 0;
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

// A cell's `shown` and a key's `entered` and `highlight` are left out, since they change during
// play. The loops run to a's counts, which fit b too because unequal counts have already returned
// false; those counts must lie within the arrays.
bool SameGlyphogram(const PuzzleRecord& a, const PuzzleRecord& b) {
  if (a.columns != b.columns || a.rows != b.rows || a.description != b.description ||
      a.keyCount != b.keyCount)
    return false;
  for (int c = 0; c < a.columns; ++c) {
    for (int r = 0; r < a.rows; ++r) {
      const BoardCell& x = a.cells[c][r];
      const BoardCell& y = b.cells[c][r];
      if (x.x != y.x || x.y != y.y || x.symbol != y.symbol) return false;
    }
  }
  for (int k = 0; k < a.keyCount; ++k) {
    const KeyEntry& x = a.keys[k];
    const KeyEntry& y = b.keys[k];
    if (x.x != y.x || x.y != y.y || x.symbol != y.symbol || x.solution != y.solution) return false;
  }
  return true;
}

SaveOutcome SavePuzzle(int n) {
  SeekRecord(puzzleFile, n);
  // The lock is taken before the comparison and held past the write, so no program honouring it
  // can change record n between the two.
  if (!LockRecordsForWriting(puzzleFile)) return SaveOutcome::FileInUse;
  // What record n holds now, in the file at the name now, decides whether the position fits.
  bool same = FollowReplacedFile(puzzleFile) != FileAtPath::Missing && n < RecordCount(puzzleFile);
  if (same) {
    std::array<uint8_t, kPuzzleRecordSize> bytes;
    ReadRecord(puzzleFile, bytes);
    // Decoded into a record of its own, because currentRecord holds the position about to be
    // saved.
    PuzzleRecord stored;
    DecodePuzzleRecord(bytes, stored);
    same = SameGlyphogram(stored, currentRecord);
    // Reading moved the file on to record n + 1; without this second seek the save would overwrite
    // the next Glyphogram.
    SeekRecord(puzzleFile, n);
  }
  if (same) WriteCurrentRecordSafely();
  UnlockRecords(puzzleFile);
  return same ? SaveOutcome::Saved : SaveOutcome::GlyphogramChanged;
}

void ReopenPuzzleFile() {
  ReopenRecordFile(puzzleFile);
}

void ClosePuzzleFile() {
  CloseRecordFile(puzzleFile);
}

void ClosePuzzleFileForGood() {
  CloseRecordFile(puzzleFile);
  ReleaseKeptJournals();
}

void CreatePuzzleFile(const std::string& name) {
  BeginReplaceFile(puzzleFile, name, kPuzzleRecordSize);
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
