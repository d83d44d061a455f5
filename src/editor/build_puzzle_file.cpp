// Leaving the editor: the compaction of the source file when Glyphograms are marked, and the
// puzzle file rebuilt whole from the source file, under a "Please wait" window.
#include "editor/editor.h"
#include "platform/video.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"
#include "screen/pick_list.h"
#include "screen/screen.h"
#include "shell/shell.h"

void BuildPuzzleFile(const std::string& name) {
  OpenRecordFile(sourceFile);  // back at its start
  // The new file takes the old one's place only when it is complete (ClosePuzzleFile).
  CreatePuzzleFile(PuzzleNameFor(name));
  const int32_t records = RecordCount(sourceFile);
  for (int32_t n = 0; n < records; ++n) {
    ReadSource(n);
    CopyToPuzzleRecord();
    WriteNextPuzzle();
  }
  ClosePuzzleFile();
}

void FinishEditing(const std::string& name) {
  SetColors(14, 1);
  TitledScreen(editorTitle, 1, 1);
  DrawFootLines();
  OpenWindow(16, 10, 64, 12, 14, 4, 2);
  PutText(18, 11, 14, 4, "Creating the GLYPHO file ...  Please wait.");
  PresentScreen();  // the work below does not wait, so show the window now

  if (compactionPending) {
    CompactSourceFile(name);
    sourceChanged = true;
  }
  if (sourceChanged && FileExists(name)) BuildPuzzleFile(name);
  if (RecordFileIsOpen(sourceFile)) CloseSourceFile();
  CloseWindow();
}
