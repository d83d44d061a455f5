// The puzzle file rebuilt whole from the open source file, one puzzle record per source record.
// Kept apart from the editor's screens, so that glyphomake builds with the same code.
#include <algorithm>
#include <span>
#include <vector>

#include "editor/editor.h"
#include "platform/files/record_runs.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"

namespace {

// Records go through in runs, so that a source file of thousands of Glyphograms costs a few
// system calls per run instead of two per record; a smaller file needs no more buffer than its
// own records.
constexpr int64_t kRunRecords = 1024;

}  // namespace

void BuildPuzzleFile(const std::string& name) {
  OpenRecordFile(sourceFile);  // back at its start
  // The new file takes the old one's place only when it is complete (ClosePuzzleFile).
  CreatePuzzleFile(PuzzleNameFor(name));
  const int64_t records = RecordCount(sourceFile);
  const int64_t runRecords = std::min(kRunRecords, records);
  std::vector<uint8_t> in(static_cast<size_t>(runRecords) * kSourceRecordSize);
  std::vector<uint8_t> out(static_cast<size_t>(runRecords) * kPuzzleRecordSize);
  for (int64_t first = 0; first < records; first += kRunRecords) {
    const int64_t count = std::min(kRunRecords, records - first);
    ReadRecordRun(sourceFile,
                  std::span<uint8_t>(in.data(), static_cast<size_t>(count) * kSourceRecordSize));
    for (int32_t i = 0; i < count; ++i) {
      DecodeSourceRecord(std::span<const uint8_t, kSourceRecordSize>(
                             in.data() + i * kSourceRecordSize, kSourceRecordSize),
                         workRecord);
      CopyToPuzzleRecord();
      EncodePuzzleRecord(currentRecord, std::span<uint8_t, kPuzzleRecordSize>(
                                            out.data() + i * kPuzzleRecordSize, kPuzzleRecordSize));
    }
    WriteRecordRun(puzzleFile, std::span<const uint8_t>(
                                   out.data(), static_cast<size_t>(count) * kPuzzleRecordSize));
  }
  ClosePuzzleFile();
}
