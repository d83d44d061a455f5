// Writing the two files as the editor writes them: the source file with its header and one
// record per quotation, each enciphered in turn, then the puzzle file built from it by the
// editor's own BuildPuzzleFile. Both files take the place of any old ones only when complete,
// and a write that a run-time error ends leaves no temporary file behind.
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "editor/editor.h"
#include "glyphomake/glyphomake.h"
#include "platform/files/record_file.h"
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

  AssignRecordFile(sourceFile, sourceName, kSourceRecordSize);
  BuildPuzzleFile(sourceName);
  CloseSourceFile();
}
