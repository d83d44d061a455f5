// Writing the two files as the editor writes them: the source file with its header and one
// record per quotation, each enciphered in turn, then the puzzle file built from it by the
// editor's own BuildPuzzleFile; with given letters (--give), the puzzle file is written from the
// same records with those letters as the saved position. Both files take the place of any old
// ones only when complete, and a write that a run-time error ends leaves no temporary file
// behind.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "editor/editor.h"
#include "glyphomake/glyphomake.h"
#include "platform/files/record_file.h"
#include "platform/files/record_runs.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"

namespace {

RecordFile newSourceFile;  // the source file while it is written

void WriteNextSource(RecordFile& file, const SourceRecord& record) {
  std::array<uint8_t, kSourceRecordSize> bytes;
  EncodeSourceRecord(record, bytes);
  WriteRecord(file, bytes);
}

// A replacement still under way may have its temporary file on disk under a hidden name (a
// nameless one vanishes by itself): remove it.
void RemoveUnfinished(const RecordFile& file) {
  if (!file.replaceTarget.empty() && !file.tempPath.empty()) unlink(file.tempPath.c_str());
}

void RemoveUnfinishedFiles() {
  RemoveUnfinished(newSourceFile);
  RemoveUnfinished(puzzleFile);
}

// Records go to the puzzle file in runs of this many, as the editor's build writes them.
constexpr size_t kRunRecords = 1024;

// The puzzle file from the header and the enciphered quotations, each with its givens entered
// as a player's F9 would have saved them.
void WritePuzzleFileWithGivens(const std::string& base, const SourceRecord& header,
                               const std::vector<AcceptedQuotation>& quotations) {
  CreatePuzzleFile(PuzzleNameFor(base));
  std::vector<uint8_t> out;
  out.reserve(std::min(quotations.size() + 1, kRunRecords) * kPuzzleRecordSize);
  auto flush = [&out] {
    WriteRecordRun(puzzleFile, std::span<const uint8_t>(out.data(), out.size()));
    out.clear();
  };
  for (size_t n = 0; n <= quotations.size(); ++n) {
    PuzzleRecord record;
    CopyPlayingFields(n == 0 ? header : quotations[n - 1].record, record);
    if (n > 0) ApplyGivens(quotations[n - 1].givens, record);
    out.resize(out.size() + kPuzzleRecordSize);
    EncodePuzzleRecord(record, std::span<uint8_t, kPuzzleRecordSize>(
                                   out.data() + out.size() - kPuzzleRecordSize, kPuzzleRecordSize));
    if (out.size() == kRunRecords * kPuzzleRecordSize) flush();
  }
  if (!out.empty()) flush();
  ClosePuzzleFile();
}

}  // namespace

void RemoveTemporaryFilesAtExit() {
  std::atexit(RemoveUnfinishedFiles);
}

void WriteGlyphogramFiles(const std::string& base, const std::string& author,
                          std::vector<AcceptedQuotation>& quotations) {
  const std::string sourceName = SourceNameFor(base);
  // The whole source file is new: it is written as a replacement (a hidden file, where the old
  // program used BASE.TMP), record after record, and renamed over any old one when complete (the
  // editor's WriteSource makes each single write safe instead, which a new file does not need).
  BeginReplaceFile(newSourceFile, sourceName, kSourceRecordSize);
  SourceRecord header;
  header.description = author;
  WriteNextSource(newSourceFile, header);
  for (AcceptedQuotation& q : quotations) {
    EncipherAndPlace(q.record);
    WriteNextSource(newSourceFile, q.record);
  }
  CloseRecordFile(newSourceFile);

  const bool given = std::any_of(quotations.begin(), quotations.end(),
                                 [](const AcceptedQuotation& q) { return !q.givens.empty(); });
  if (given) {
    WritePuzzleFileWithGivens(base, header, quotations);
    return;
  }
  AssignRecordFile(sourceFile, sourceName, kSourceRecordSize);
  BuildPuzzleFile(sourceName);
  CloseSourceFile();
}
