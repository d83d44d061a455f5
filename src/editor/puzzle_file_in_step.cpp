// Whether the puzzle file still holds what a rebuild from its source file would write: a run of
// the editor that ended between the compaction and the rebuild (or before it was left) leaves a
// source file whose puzzle file is out of step, and the next run finishes the work.
#include <algorithm>
#include <span>
#include <vector>

#include "editor/editor.h"
#include "platform/files/dir_search.h"
#include "platform/files/record_runs.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"

namespace {

constexpr int64_t kRunRecords = 64;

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
  std::vector<uint8_t> in(kRunRecords * kSourceRecordSize);
  std::vector<uint8_t> stored(kRunRecords * kPuzzleRecordSize);
  SourceRecord source;
  PuzzleRecord expected;
  PuzzleRecord found;
  for (int64_t first = 1; inStep && first < records; first += kRunRecords) {
    const int64_t count = std::min(kRunRecords, records - first);
    ReadRecordRun(sourceFile,
                  std::span<uint8_t>(in.data(), static_cast<size_t>(count) * kSourceRecordSize));
    ReadRecordRun(
        puzzle, std::span<uint8_t>(stored.data(), static_cast<size_t>(count) * kPuzzleRecordSize));
    for (int32_t i = 0; inStep && i < count; ++i) {
      DecodeSourceRecord(std::span<const uint8_t, kSourceRecordSize>(
                             in.data() + i * kSourceRecordSize, kSourceRecordSize),
                         source);
      CopyPlayingFields(source, expected);
      DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize>(
                             stored.data() + i * kPuzzleRecordSize, kPuzzleRecordSize),
                         found);
      inStep = SameGlyphogram(expected, found);
    }
  }
  CloseRecordFile(puzzle);
  return inStep;
}
