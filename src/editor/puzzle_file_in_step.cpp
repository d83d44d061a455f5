// Whether the puzzle file still holds what a rebuild from its source file would write: a run of
// the editor that ended between the compaction and the rebuild (or before it was left) leaves a
// source file whose puzzle file is out of step, and the next run finishes the work.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "editor/editor.h"
#include "platform/files/dir_search.h"
#include "platform/files/record_runs.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"

namespace {

// Runs of a few hundred records: large enough that the pass costs little more than reading the
// two files, small enough to keep under a megabyte whatever the files' size.
constexpr int64_t kRunRecords = 256;

// Where a source record's playing fields start: from there on it is laid out as a puzzle record.
constexpr size_t kPlayingFieldsAt = 258;

// Whether one stored puzzle record is what a rebuild would write from one source record. Equal
// bytes are; a record that differs (a position a player saved) is decoded and compared by its
// Glyphogram, which leaves the letters entered and shown out.
bool RecordInStep(const uint8_t* sourceBytes, const uint8_t* puzzleBytes) {
  if (std::memcmp(sourceBytes + kPlayingFieldsAt, puzzleBytes, kPuzzleRecordSize) == 0) {
    return true;
  }
  SourceRecord source;
  PuzzleRecord expected;
  PuzzleRecord found;
  DecodeSourceRecord(std::span<const uint8_t, kSourceRecordSize>(sourceBytes, kSourceRecordSize),
                     source);
  CopyPlayingFields(source, expected);
  DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize>(puzzleBytes, kPuzzleRecordSize),
                     found);
  return SameGlyphogram(expected, found);
}

}  // namespace

bool PuzzleFileInStep(const std::string& name) {
  const int64_t records = RecordCount(sourceFile);
  if (records <= 1) return true;  // no Glyphogram: nothing to build
  const std::string puzzleName = PuzzleNameFor(name);
  if (FindExistingName(puzzleName).empty()) return false;

  RecordFile puzzle;
  AssignRecordFile(puzzle, puzzleName, kPuzzleRecordSize);
  OpenRecordFileForReading(puzzle);
  bool inStep = RecordCount(puzzle) == records;
  // Record 0 is left out: a new author's name alone does not rebuild the puzzle file.
  SeekRecord(sourceFile, 1);
  SeekRecord(puzzle, 1);
  const int64_t runRecords = std::min(kRunRecords, records - 1);
  std::vector<uint8_t> in(static_cast<size_t>(runRecords) * kSourceRecordSize);
  std::vector<uint8_t> stored(static_cast<size_t>(runRecords) * kPuzzleRecordSize);
  for (int64_t first = 1; inStep && first < records; first += kRunRecords) {
    const int64_t count = std::min(kRunRecords, records - first);
    ReadRecordRun(sourceFile,
                  std::span<uint8_t>(in.data(), static_cast<size_t>(count) * kSourceRecordSize));
    ReadRecordRun(
        puzzle, std::span<uint8_t>(stored.data(), static_cast<size_t>(count) * kPuzzleRecordSize));
    for (int64_t i = 0; inStep && i < count; ++i) {
      inStep =
          RecordInStep(in.data() + i * kSourceRecordSize, stored.data() + i * kPuzzleRecordSize);
    }
  }
  CloseRecordFile(puzzle);
  return inStep;
}
