// writeloop: runs every write path of the programs on the real file layer, over and over, in
// the current directory, until it is killed: the player's save into P.GLP, and the editor's
// append, rewrite and mark, compaction and puzzle file rebuild of Q.gsr and Q.glp. The test that
// starts it kills it at random moments and checks that every file is whole afterwards.
// Every record it writes is one the test can recognise: P.GLP's Glyphograms with no letters or
// with every letter entered; Q.gsr's Glyphograms as the reference record 1 under the
// description "Glyphogram <n>", marked or not (R.gsr is the reference source file to copy it
// from). It never takes the terminal. "writeloop open" only opens each file once, as the next
// program to use them would (which plays back or drops a journal a kill left), and ends.
#include <array>
#include <string>

#include "editor/editor.h"
#include "platform/files/dir_search.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"

namespace {

// The player: every Glyphogram of P.GLP solved, or cleared again, and saved.
void PlayerSaves(int round) {
  OpenPuzzleFileNamed("P.GLP");
  const int count = CountPuzzles();
  for (int n = 1; n <= count; ++n) {
    LoadPuzzle(n);
    for (int k = 0; k < currentRecord.keyCount; ++k) {
      KeyEntry& key = currentRecord.keys[k];
      key.entered = round % 2 == 0 ? key.solution : ' ';
    }
    for (int c = 0; c < currentRecord.columns; ++c) {
      for (int r = 0; r < currentRecord.rows; ++r) {
        BoardCell& cell = currentRecord.cells[c][r];
        if (cell.symbol == ' ') continue;
        for (int k = 0; k < currentRecord.keyCount; ++k) {
          const KeyEntry& key = currentRecord.keys[k];
          if (key.symbol == cell.symbol) cell.shown = key.entered != ' ' ? key.entered : key.symbol;
        }
      }
    }
    SavePuzzle(n);
    ReopenPuzzleFile();
  }
  ClosePuzzleFileForGood();  // the player leaving its list
}

// The editor: two Glyphograms appended, one rewritten with a mark, and the files brought up to
// date as on leaving the editor (the compaction keeps the file from growing without end).
void EditorWrites(int round) {
  OpenSourceFile("Q.gsr");
  ReadSource(0);
  if (workRecord.description.empty()) {
    workRecord.description = "Ada Lovelace";
    WriteSource(0);
  }
  for (int i = 0; i < 2; ++i) {
    RecordFile reference;
    AssignRecordFile(reference, "R.gsr", kSourceRecordSize);
    OpenRecordFile(reference);
    std::array<uint8_t, kSourceRecordSize> bytes;
    SeekRecord(reference, 1);
    ReadRecord(reference, bytes);
    CloseRecordFile(reference);
    DecodeSourceRecord(bytes, workRecord);
    workRecord.description = "Glyphogram " + std::to_string(round * 2 + i);
    workRecord.deleted = 0;
    WriteSource(CountSources() + 1);
  }
  // One Glyphogram marked each round; past six, all but the last two, and the file compacted.
  const int count = CountSources();
  const int first = count > 6 ? 1 : 1 + round % count;
  const int last = count > 6 ? count - 2 : first;
  for (int n = first; n <= last; ++n) {
    ReadSource(n);
    workRecord.deleted = 1;
    WriteSource(n);
  }
  compactionPending = count > 6;
  sourceChanged = true;
  if (compactionPending) CompactSourceFile("Q.gsr");
  if (!FindExistingName("Q.gsr").empty()) BuildPuzzleFile("Q.gsr");
  if (RecordFileIsOpen(sourceFile)) CloseSourceFile();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "open") {
    for (const char* name : {"P.GLP", "Q.gsr", "Q.glp"}) {
      if (FindExistingName(name).empty()) continue;
      RecordFile file;
      // The record size the programs open it with: a journal is played back only for its own.
      const bool source = std::string(name).ends_with(".gsr");
      AssignRecordFile(file, name, source ? kSourceRecordSize : kPuzzleRecordSize);
      OpenRecordFile(file);
      CloseRecordFile(file);
    }
    return 0;
  }
  for (int round = 0;; ++round) {
    PlayerSaves(round);
    EditorWrites(round);
  }
}
