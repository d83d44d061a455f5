// The one reset of the module-level state that a test or a fuzz input leaves behind: the open
// puzzle and source files, the in-memory records, the creator's name, the chosen Glyphogram,
// a file held for the program and the journals it keeps. The unit tests' fixtures and the fuzz
// entries both call it, so a new global of the puzzle layer is added here only.
#pragma once

#include <unistd.h>

#include "platform/files/record_file.h"
#include "platform/files/record_journal.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"

// A run-time error leaves files open, as the program would end; this closes them.
inline void ResetModuleState() {
  for (RecordFile* file : {&puzzleFile, &sourceFile}) {
    if (file->fd >= 0) close(file->fd);
    *file = RecordFile{};
  }
  ReleaseHeldFile();
  AbandonKeptJournals();  // as the end of the program that wrote them
  currentRecord = PuzzleRecord{};
  workRecord = SourceRecord{};
  creatorName.clear();
  chosenPuzzle = 0;
}
